#pragma once
// The steps of a group write (safe_write.h), and a hook that makes any one of them fail as the
// system would: what lets tests show that a failure at any step leaves every file as it was.
#include <functional>
#include <string_view>

namespace os {

enum class WriteStep {
  kCreate,      // the temporary file beside a target is made
  kWrite,       // its bytes are written
  kSync,        // they reach the disk
  kPutInPlace,  // the temporary file takes the target's name
  kAllocate,    // an in-place rewrite reserves the new length
  kRewrite,     // an in-place rewrite writes the new bytes
};

// Asked before each step with the target's path as staged; false makes that step fail. An empty
// hook (the default) fails nothing. The hook is process-wide: for tests only.
using WriteFaultHook = std::function<bool(WriteStep step, std::string_view target)>;
void SetWriteFaultHook(WriteFaultHook hook);

// Whether the step may go ahead (used by the write functions of this layer).
bool WriteStepAllowed(WriteStep step, std::string_view target);

}  // namespace os
