#pragma once
// The memory one scene may hold once loaded: decoded textures, meshes and key shapes together. Each
// loader charges what it is about to allocate, from the sizes headers and file lengths state, before
// allocating it; what does not fit is left out and named, so a scene over the budget loads what fits,
// in the order the viewer loads it, and says what it left out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The default budget of one scene: 512 MB.
inline constexpr std::uint64_t kSceneMemoryBudget = std::uint64_t{512} * 1024 * 1024;

class MemoryBudget {
 public:
  explicit MemoryBudget(std::uint64_t limit = kSceneMemoryBudget) : limit_(limit) {}

  // Takes the bytes when they fit in what is left; otherwise takes nothing and answers false.
  bool Charge(std::uint64_t bytes);
  // Gives back bytes charged for something that was not kept after all.
  void Release(std::uint64_t bytes);
  // Notes a file the budget kept out of the scene (once per name).
  void LeaveOut(std::string_view file);

  std::uint64_t Limit() const { return limit_; }
  std::uint64_t Used() const { return used_; }
  const std::vector<std::string>& LeftOut() const { return left_out_; }

 private:
  std::uint64_t limit_;
  std::uint64_t used_ = 0;
  std::vector<std::string> left_out_;
};

// The line that tells what the budget left out, naming each file through display (which makes a path
// fit to show); empty when nothing was left out.
template <class Display>
std::string LeftOutLine(const MemoryBudget& budget, Display display) {
  if (budget.LeftOut().empty()) return {};
  std::string line = "Memory budget of " + std::to_string(budget.Limit() / (1024 * 1024)) + " MB reached; left out:";
  for (const std::string& file : budget.LeftOut()) line += " " + display(file);
  return line;
}

}  // namespace formats
