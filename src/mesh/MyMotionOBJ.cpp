#include "mesh/MyMotionOBJ.h"

#include <algorithm>
#include <cstring>

#include "mesh/key_shape_fit.h"
#include "platform/os/file.h"
#include "platform/ui/format.h"

namespace {

constexpr std::size_t kIndexBytes = 2, kPositionBytes = 12;

std::uint32_t IndexLimitOf(const std::vector<std::uint16_t>& indices) {
  std::uint32_t limit = 0;
  for (std::uint16_t v : indices) limit = std::max<std::uint32_t>(limit, v + 1u);
  return limit;
}

// The reason a pair that the fit rule refused gives: corners against the model's, or the highest vertex
// named (index_limit - 1) against the positions held.
KeyShapeError Misfit(KeyShapeFit fit, const std::string& idt, std::size_t corners, std::size_t model_corners,
                     std::uint32_t index_limit, std::size_t positions) {
  if (fit == KeyShapeFit::TooFewCorners) return {KeyShapeProblem::TooFewCorners, idt, corners, model_corners};
  return {KeyShapeProblem::VertexBeyondPositions, idt, index_limit - 1u, positions};
}

}  // namespace

MyMotionOBJ& MyMotionOBJ::Clear() {
  Loaded = false;
  return *this;
}

std::optional<KeyShapeError> MyMotionOBJ::Load(const SceneFolder& folder, int i, std::size_t model_corners,
                                               std::string* vdt_path) {
  const std::string idt = folder.Path(ui::Format("%d.idt", i));
  const std::string vdt = folder.Path(ui::Format("%d.vdt", i));
  if (!os::FileExists(idt)) return KeyShapeError{KeyShapeProblem::NoIndexFile, idt};
  if (!os::FileExists(vdt)) return KeyShapeError{KeyShapeProblem::NoPositionFile, vdt};
  const auto idt_length = os::FileLength(idt);
  const auto vdt_length = os::FileLength(vdt);
  if (!idt_length) return KeyShapeError{KeyShapeProblem::Unreadable, idt};
  if (!vdt_length) return KeyShapeError{KeyShapeProblem::Unreadable, vdt};
  const std::size_t corners = static_cast<std::size_t>(*idt_length / kIndexBytes);
  const std::size_t positions = static_cast<std::size_t>(*vdt_length / kPositionBytes);

  // From here the pair is a record, listed like any other, whether or not its contents get read.
  Loaded = true;
  if (vdt_path) *vdt_path = vdt;
  if (const KeyShapeFit fit = JudgeKeyShapeSizes(corners, positions, model_corners); fit != KeyShapeFit::Fits)
    return Misfit(fit, idt, corners, model_corners, 1, positions);

  const auto idt_bytes = os::ReadFileStart(idt, std::uint64_t{model_corners} * kIndexBytes);
  if (!idt_bytes) {
    Clear();
    return KeyShapeError{KeyShapeProblem::Unreadable, idt};
  }
  std::vector<std::uint16_t> indices(model_corners);
  if (!indices.empty()) std::memcpy(indices.data(), idt_bytes->data(), idt_bytes->size());
  const std::uint32_t limit = IndexLimitOf(indices);
  if (const KeyShapeFit fit = JudgeKeyShapeFit(indices.size(), limit, positions, model_corners); fit != KeyShapeFit::Fits)
    return Misfit(fit, idt, corners, model_corners, limit, positions);

  const auto vdt_bytes = os::ReadFileStart(vdt, std::uint64_t{limit} * kPositionBytes);
  if (!vdt_bytes) {
    Clear();
    return KeyShapeError{KeyShapeProblem::Unreadable, vdt};
  }
  std::vector<float> coordinates(std::size_t{limit} * 3);
  if (!coordinates.empty()) std::memcpy(coordinates.data(), vdt_bytes->data(), vdt_bytes->size());
  Fill(std::move(indices), std::move(coordinates));
  return std::nullopt;
}

bool MyMotionOBJ::Fits(std::size_t model_corners) const {
  return Loaded && JudgeKeyShapeFit(Indices.size(), IndexLimit, Positions.size() / 3, model_corners) == KeyShapeFit::Fits;
}

void MyMotionOBJ::Fill(std::vector<std::uint16_t> indices, std::vector<float> positions) {
  Indices = std::move(indices);
  Positions = std::move(positions);
  IndexLimit = IndexLimitOf(Indices);
  Loaded = true;
}

void MyMotionOBJ::Free() {
  Indices = {};
  Positions = {};
  IndexLimit = 0;
  Loaded = false;
}
