#include "mesh/MyMotionOBJ.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "mesh/key_shape_fit.h"
#include "platform/gfx/index_bounds.h"
#include "platform/os/file.h"
#include "platform/ui/format.h"

namespace {

constexpr std::size_t kIndexBytes = 2, kPositionBytes = 12;

// The highest of count indices (0 for none).
std::uint16_t TopOf(const std::uint16_t* p, std::size_t count) {
  return static_cast<std::uint16_t>(gfx::BoundsOfIndices(reinterpret_cast<const std::byte*>(p), count).High);
}

std::uint32_t IndexLimitOf(const std::vector<std::uint16_t>& indices) {
  return indices.empty() ? 0 : TopOf(indices.data(), indices.size()) + 1u;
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

namespace {

// Reads the first count bytes of a file into memory the loader holds, in pieces each handed to seen
// (offset, length) once in place; false when they cannot be read.
using Seen = std::function<void(std::size_t offset, std::size_t length)>;
using ReadStart = std::function<bool(std::size_t count, char* into, const Seen& seen)>;
// Pieces small enough to stay in the cache until they are looked at; whole indices.
constexpr std::size_t kPieceBytes = 256 * 1024;

// A key-shape pair as the loader reads it: the two files' names (for errors) and lengths, and the
// first bytes of either on demand, so that only what the morph can use is ever read.
struct KeyShapePair {
  std::string Idt, Vdt;
  std::uint64_t IdtLength = 0, VdtLength = 0;
  ReadStart ReadIdt, ReadVdt;
};

std::optional<KeyShapeError> LoadPair(MyMotionOBJ& key, const KeyShapePair& pair, std::size_t model_corners,
                                      std::string* vdt_path, formats::MemoryBudget* budget) {
  std::uint64_t charged = 0;
  // Charges what is about to be read; false, with the pair left out and its charges given back, when
  // it does not fit.
  const auto charge = [&](std::uint64_t bytes) {
    if (!budget) return true;
    if (budget->Charge(bytes)) {
      charged += bytes;
      return true;
    }
    budget->Release(charged);
    budget->LeaveOut(pair.Idt);
    key.Clear();
    return false;
  };
  const std::size_t corners = static_cast<std::size_t>(pair.IdtLength / kIndexBytes);
  const std::size_t positions = static_cast<std::size_t>(pair.VdtLength / kPositionBytes);

  // From here the pair is a record, listed like any other, whether or not its contents get read.
  key.Loaded = true;
  if (vdt_path) *vdt_path = pair.Vdt;
  if (const KeyShapeFit fit = JudgeKeyShapeSizes(corners, positions, model_corners); fit != KeyShapeFit::Fits)
    return Misfit(fit, pair.Idt, corners, model_corners, 1, positions);

  if (!charge(std::uint64_t{model_corners} * kIndexBytes)) return KeyShapeError{KeyShapeProblem::OverBudget, pair.Idt};
  std::vector<std::uint16_t> indices(model_corners);
  // The highest index is taken as each piece arrives, not in a pass of its own over the whole.
  std::uint16_t top = 0;
  const auto top_of_piece = [&](std::size_t offset, std::size_t length) {
    top = std::max(top, TopOf(indices.data() + offset / kIndexBytes, length / kIndexBytes));
  };
  if (!pair.ReadIdt(indices.size() * kIndexBytes, reinterpret_cast<char*>(indices.data()), top_of_piece)) {
    key.Clear();
    return KeyShapeError{KeyShapeProblem::Unreadable, pair.Idt};
  }
  const std::uint32_t limit = indices.empty() ? 0 : top + 1u;
  if (const KeyShapeFit fit = JudgeKeyShapeFit(indices.size(), limit, positions, model_corners); fit != KeyShapeFit::Fits)
    return Misfit(fit, pair.Idt, corners, model_corners, limit, positions);

  if (!charge(std::uint64_t{limit} * kPositionBytes)) return KeyShapeError{KeyShapeProblem::OverBudget, pair.Idt};
  std::vector<float> coordinates(std::size_t{limit} * 3);
  if (!pair.ReadVdt(coordinates.size() * sizeof(float), reinterpret_cast<char*>(coordinates.data()),
                    [](std::size_t, std::size_t) {})) {
    key.Clear();
    return KeyShapeError{KeyShapeProblem::Unreadable, pair.Vdt};
  }
  key.Fill(std::move(indices), std::move(coordinates), limit);
  return std::nullopt;
}

// The first count bytes; false when there are fewer.
ReadStart StartOf(std::string_view bytes) {
  return [bytes](std::size_t count, char* into, const Seen& seen) {
    if (count > bytes.size()) return false;
    for (std::size_t offset = 0; offset < count; offset += kPieceBytes) {
      const std::size_t length = std::min(kPieceBytes, count - offset);
      std::memcpy(into + offset, bytes.data() + offset, length);
      seen(offset, length);
    }
    return true;
  };
}

}  // namespace

std::optional<KeyShapeError> MyMotionOBJ::Load(const SceneFolder& folder, int i, std::size_t model_corners,
                                               std::string* vdt_path, formats::MemoryBudget* budget) {
  const std::string idt = folder.Path(ui::Format("%d.idt", i));
  const std::string vdt = folder.Path(ui::Format("%d.vdt", i));
  if (!os::FileExists(idt)) return KeyShapeError{KeyShapeProblem::NoIndexFile, idt};
  if (!os::FileExists(vdt)) return KeyShapeError{KeyShapeProblem::NoPositionFile, vdt};
  const auto idt_length = os::FileLength(idt);
  const auto vdt_length = os::FileLength(vdt);
  if (!idt_length) return KeyShapeError{KeyShapeProblem::Unreadable, idt};
  if (!vdt_length) return KeyShapeError{KeyShapeProblem::Unreadable, vdt};
  const auto start_of = [](const std::string& path) -> ReadStart {
    return [path](std::size_t count, char* into, const Seen& seen) {
      return os::ReadFileStartInto(path, into, count, kPieceBytes, seen);
    };
  };
  return LoadPair(*this, {idt, vdt, *idt_length, *vdt_length, start_of(idt), start_of(vdt)}, model_corners, vdt_path,
                  budget);
}

std::optional<KeyShapeError> MyMotionOBJ::LoadBytes(std::string_view idt_bytes, std::string_view vdt_bytes,
                                                    const std::string& idt, const std::string& vdt,
                                                    std::size_t model_corners) {
  return LoadPair(*this, {idt, vdt, idt_bytes.size(), vdt_bytes.size(), StartOf(idt_bytes), StartOf(vdt_bytes)},
                  model_corners, nullptr, nullptr);
}

bool MyMotionOBJ::Fits(std::size_t model_corners) const {
  return Loaded && JudgeKeyShapeFit(Indices.size(), IndexLimit, Positions.size() / 3, model_corners) == KeyShapeFit::Fits;
}

void MyMotionOBJ::Fill(std::vector<std::uint16_t> indices, std::vector<float> positions) {
  const std::uint32_t limit = IndexLimitOf(indices);
  Fill(std::move(indices), std::move(positions), limit);
}

void MyMotionOBJ::Fill(std::vector<std::uint16_t> indices, std::vector<float> positions, std::uint32_t index_limit) {
  Indices = std::move(indices);
  Positions = std::move(positions);
  IndexLimit = index_limit;
  Loaded = true;
}

void MyMotionOBJ::Free() {
  Indices = {};
  Positions = {};
  IndexLimit = 0;
  Loaded = false;
}
