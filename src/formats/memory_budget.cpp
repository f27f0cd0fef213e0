#include "formats/memory_budget.h"

#include <algorithm>

namespace formats {

bool MemoryBudget::Charge(std::uint64_t bytes) {
  if (bytes > limit_ - used_) return false;
  used_ += bytes;
  return true;
}

void MemoryBudget::Release(std::uint64_t bytes) { used_ -= std::min(bytes, used_); }

void MemoryBudget::LeaveOut(std::string_view file) {
  if (std::find(left_out_.begin(), left_out_.end(), file) == left_out_.end()) left_out_.emplace_back(file);
}

}  // namespace formats
