#include "platform/os/write_faults.h"

#include <cerrno>
#include <utility>

namespace os {
namespace {

WriteFaultHook& Hook() {
  static WriteFaultHook hook;
  return hook;
}

}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { Hook() = std::move(hook); }

bool WriteStepAllowed(WriteStep step, std::string_view target) {
  if (!Hook() || Hook()(step, target)) return true;
  errno = EIO;
  return false;
}

}  // namespace os
