#pragma once
// The process's peak resident memory, for tests that assert a load stays small whatever its files
// claim. Linux only: /proc/self/status and /proc/self/clear_refs.
#include <cstdint>
#include <string>

namespace test {

// Starts a new peak at the present resident size. False where the system cannot: then the peak is
// the process's whole-life peak.
bool ResetPeakMemory();
// The peak resident size in bytes since the last reset.
std::uint64_t PeakMemoryBytes();

// A file of the given length that holds no data blocks: reading it costs memory, storing it does not.
void WriteSparseFile(const std::string& path, std::uint64_t length);

}  // namespace test
