#include "platform/gfx/pipeline/repeated_frames.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace gfx::pipeline {

namespace {

// A frame whose draws read more than this is drawn as it comes and not kept.
constexpr std::size_t kMaxFrameBytes = 64u * 1024 * 1024;
// A copy of the picture and depth buffer larger than this (past 3840 x 2160) is not kept.
constexpr std::size_t kMaxPictureCopyBytes = 80u * 1024 * 1024;

// Compared byte for byte: a float that differs in any bit (a -0, a NaN) counts as a change.
template <class T>
bool SameBytes(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Everything of the state a draw depends on but the bound buffers, whose bytes are compared apart.
bool SameState(const DeviceState& a, const DeviceState& b) {
  if (!SameBytes(a.World, b.World) || !SameBytes(a.View, b.View) || !SameBytes(a.Projection, b.Projection) ||
      a.RenderStates != b.RenderStates || a.LightEnabled != b.LightEnabled ||
      !SameBytes(a.CurrentMaterial, b.CurrentMaterial) || a.Texture0 != b.Texture0 || a.Stage0 != b.Stage0 ||
      a.Stride != b.Stride || a.BaseVertex != b.BaseVertex || a.Fvf != b.Fvf)
    return false;
  for (size_t i = 0; i < a.Lights.size(); ++i)
    if (!SameBytes(a.Lights[i], b.Lights[i])) return false;
  return true;
}

// Kept bytes: the same copy, or copies of the same bytes.
bool SameKept(const std::shared_ptr<const std::vector<std::byte>>& a,
               const std::shared_ptr<const std::vector<std::byte>>& b) {
  return a == b || (a && b && *a == *b);
}

// Whether the buffer still holds what it held when its revision was taken.
bool Unchanged(const Buffer& buffer, std::uint64_t revision) {
  return !buffer.Locked() && buffer.Revision() == revision;
}

// A buffer of the original's size with the kept bytes at their place.
template <class B, class... Args>
std::shared_ptr<B> Rebuilt(const B& original, std::size_t offset, const std::vector<std::byte>& bytes, Args... args) {
  auto copy = std::make_shared<B>(original.Size(), args...);
  if (!bytes.empty()) {
    std::memcpy(copy->Lock(offset, bytes.size()), bytes.data(), bytes.size());
    copy->Unlock();
  }
  return copy;
}

}  // namespace

bool PictureCopy::Save(const Image& picture, const std::vector<float>& depth) {
  const std::size_t pixels = picture.Pixels.size();
  if (pixels * (sizeof(std::uint32_t) + sizeof(float)) > kMaxPictureCopyBytes || depth.size() != pixels ||
      pixels != static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height)) {
    colour_ = {};
    depth_ = {};
    width_ = height_ = 0;
    return false;
  }
  colour_ = picture.Pixels;
  depth_ = depth;
  width_ = picture.Width;
  height_ = picture.Height;
  written_begin_ = written_end_ = 0;
  return true;
}

void PictureCopy::Written(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, height_ - 1);
  if (first > last) return;
  if (written_begin_ == written_end_) {
    written_begin_ = first;
    written_end_ = last + 1;
  } else {
    written_begin_ = std::min(written_begin_, first);
    written_end_ = std::max(written_end_, last + 1);
  }
}

bool PictureCopy::Restore(Image& picture, std::vector<float>& depth) {
  int first = 0, end = 0;
  if (!TakeWritten(picture, depth, first, end)) return false;
  RestoreRows(picture, depth, first, end);
  return true;
}

bool PictureCopy::TakeWritten(const Image& picture, const std::vector<float>& depth, int& first, int& end) {
  if (width_ == 0 || picture.Width != width_ || picture.Height != height_ || picture.Pixels.size() != colour_.size() ||
      depth.size() != depth_.size())
    return false;
  first = written_begin_;
  end = written_end_;
  written_begin_ = written_end_ = 0;
  return true;
}

void PictureCopy::RestoreRows(Image& picture, std::vector<float>& depth, int first, int end) const {
  first = std::max(first, 0);
  end = std::min(end, height_);
  if (first >= end || picture.Width != width_ || picture.Height != height_ || picture.Pixels.size() != colour_.size() ||
      depth.size() != depth_.size())
    return;
  const auto begin = static_cast<std::ptrdiff_t>(first) * width_;
  const auto stop = static_cast<std::ptrdiff_t>(end) * width_;
  std::copy(colour_.begin() + begin, colour_.begin() + stop, picture.Pixels.begin() + begin);
  std::copy(depth_.begin() + begin, depth_.begin() + stop, depth.begin() + begin);
}

void RepeatedFrames::Enable(bool on) {
  if (!on) {
    Forget();
    recording_ = false;
    frame_size_ = 0;
  }
  enabled_ = on;
}

RepeatedFrames::Command* RepeatedFrames::NextSlot() {
  if (frame_size_ == frame_.size()) frame_.emplace_back();
  return &frame_[frame_size_++];
}

void RepeatedFrames::Clear(unsigned flags, Color color, float z) {
  if (!enabled_) return drawing_.Clear(flags, color, z);
  const unsigned whole = kClearTarget | kClearZBuffer;
  if ((flags & whole) == whole) {
    // Nothing drawn before shows through: a new frame starts, and what was held back need not be drawn.
    frame_size_ = 0;
    frame_bytes_ = 0;
    held_ = 0;
    frame_saved_ = 0;
    recording_ = true;
    matching_ = clean_ && last_valid_;
  }
  if (recording_) {
    Command& command = *NextSlot();
    command.IsClear = true;
    command.Flags = flags;
    command.ClearColor = color;
    command.Z = z;
    if (!Decide()) return;
  }
  clean_ = false;
  drawing_.Clear(flags, color, z);
}

bool RepeatedFrames::Draw(const DrawCall& call) {
  unsigned first = 0, count = 0;
  if (!DrawnVertices(state_, call, first, count)) return false;
  if (enabled_ && recording_ && Keep(call, first, count) && !Decide()) return true;
  clean_ = false;
  return drawing_.Draw(call, first, count);
}

bool RepeatedFrames::Keep(const DrawCall& call, unsigned first, unsigned count) {
  const DeviceState& state = state_;
  const std::size_t vertex_begin = static_cast<std::size_t>(first) * state.Stride;
  const std::size_t vertex_bytes =
      std::min(static_cast<std::size_t>(count) * state.Stride, state.Stream->Size() - vertex_begin);
  const std::size_t index_begin = static_cast<std::size_t>(call.First) * 2;
  const std::size_t index_bytes =
      call.Indexed ? static_cast<std::size_t>(VerticesOf(call.Type, call.PrimitiveCount)) * 2 : 0;
  frame_bytes_ += vertex_bytes + index_bytes;
  if (frame_bytes_ > kMaxFrameBytes) {
    StopRecording();
    return false;
  }
  Command& command = *NextSlot();
  command.IsClear = false;
  command.Call = call;
  command.State = state;
  command.FirstVertex = first;
  command.VertexCount = count;
  command.Vertices = Bytes(*state.Stream, vertex_begin, vertex_bytes, false);
  command.VertexRevision = state.Stream->Revision();
  command.Indices = call.Indexed ? Bytes(*state.Indices, index_begin, index_bytes, true) : nullptr;
  command.IndexRevision = call.Indexed ? state.Indices->Revision() : 0;
  return true;
}

std::shared_ptr<const std::vector<std::byte>> RepeatedFrames::Bytes(const Buffer& buffer, std::size_t begin,
                                                                    std::size_t size, bool indices) const {
  const size_t i = frame_size_ - 1;
  if (last_valid_ && i < last_size_ && !last_[i].IsClear) {
    const Command& last = last_[i];
    const Buffer* last_buffer = indices ? static_cast<const Buffer*>(last.State.Indices.get()) : last.State.Stream.get();
    const auto& kept = indices ? last.Indices : last.Vertices;
    const std::size_t last_begin = indices ? static_cast<std::size_t>(last.Call.First) * 2
                                           : static_cast<std::size_t>(last.FirstVertex) * last.State.Stride;
    if (last_buffer == &buffer && kept && last_begin == begin && kept->size() == size &&
        Unchanged(buffer, indices ? last.IndexRevision : last.VertexRevision))
      return kept;
  }
  const std::byte* data = buffer.Data() + begin;
  return std::make_shared<const std::vector<std::byte>>(data, data + size);
}

bool RepeatedFrames::Decide() {
  if (matching_ && RepeatsLast(frame_size_ - 1)) {
    ++held_;
    return false;
  }
  if (matching_) {
    DrawHeld();
    matching_ = false;
  }
  return true;
}

void RepeatedFrames::Flush() {
  if (held_ == 0) return;
  DrawHeld();
  matching_ = false;
  clean_ = false;
}

bool RepeatedFrames::Present() {
  if (!enabled_) return false;
  if (matching_ && frame_size_ == last_size_) {
    // The back buffer still holds the last picture, and this frame would draw it again.
    ++repeats_;
    held_ = 0;
    frame_saved_ = 0;
    matching_ = false;
    recording_ = false;
    Release(frame_, 0);
    frame_size_ = 0;
    return true;
  }
  Flush();
  matching_ = false;
  if (recording_) {
    std::swap(frame_, last_);
    last_size_ = frame_size_;
    last_valid_ = true;
    saved_ = frame_saved_;
  } else {
    last_size_ = 0;
    last_valid_ = false;
    saved_ = 0;
  }
  frame_saved_ = 0;
  Release(frame_, 0);
  Release(last_, last_size_);
  frame_size_ = 0;
  recording_ = false;
  clean_ = true;
  return false;
}

void RepeatedFrames::Forget() {
  Flush();
  matching_ = false;
  clean_ = false;
  last_valid_ = false;
  last_size_ = 0;
  saved_ = frame_saved_ = 0;
  Release(last_, 0);
}

void RepeatedFrames::StopRecording() {
  Flush();
  matching_ = false;
  recording_ = false;
  frame_saved_ = 0;
  Release(frame_, 0);
  frame_size_ = 0;
}

void RepeatedFrames::Release(std::vector<Command>& commands, size_t from) {
  // Kept commands hold textures and buffers alive: those no frame needs are let go.
  for (size_t i = from; i < commands.size(); ++i) {
    commands[i].State.Texture0.reset();
    commands[i].State.Stream.reset();
    commands[i].State.Indices.reset();
    commands[i].Vertices.reset();
    commands[i].Indices.reset();
  }
}

void RepeatedFrames::DrawHeld() {
  const size_t held = held_;
  held_ = 0;
  // The held commands repeat the last frame's, so where they include all the copy stands for, the
  // copy replaces drawing those.
  size_t from = 0;
  if (saved_ > 0 && held >= saved_ && drawing_.RestorePicture && drawing_.RestorePicture()) {
    from = frame_saved_ = saved_;
    ++restores_;
  }
  for (size_t i = from; i < held; ++i) DrawCommand(frame_[i]);
  // A start that grew or shrank is kept anew; a start of clears alone costs no more to draw than to copy.
  if (held == from || !drawing_.SavePicture) return;
  const bool draws = std::any_of(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(held),
                                 [](const Command& command) { return !command.IsClear; });
  if (draws && drawing_.SavePicture()) frame_saved_ = held;
}

void RepeatedFrames::DrawCommand(const Command& command) {
  if (command.IsClear) {
    drawing_.Clear(command.Flags, command.ClearColor, command.Z);
    return;
  }
  // The call is drawn with the state it was made with, and reads the bytes it read then: a buffer
  // written since is replaced by one holding the kept bytes at their place.
  DeviceState then = command.State;
  if (!Unchanged(*then.Stream, command.VertexRevision))
    then.Stream = Rebuilt(*then.Stream, static_cast<std::size_t>(command.FirstVertex) * then.Stride,
                          *command.Vertices, then.Stream->Format());
  if (command.Call.Indexed && !Unchanged(*then.Indices, command.IndexRevision))
    then.Indices = Rebuilt(*then.Indices, static_cast<std::size_t>(command.Call.First) * 2, *command.Indices);
  std::swap(state_, then);
  drawing_.Draw(command.Call, command.FirstVertex, command.VertexCount);
  std::swap(state_, then);
}

bool RepeatedFrames::RepeatsLast(size_t i) const {
  if (!last_valid_ || i >= last_size_) return false;
  const Command& a = frame_[i];
  const Command& b = last_[i];
  if (a.IsClear != b.IsClear) return false;
  if (a.IsClear) return a.Flags == b.Flags && a.ClearColor == b.ClearColor && SameBytes(a.Z, b.Z);
  return a.Call.Indexed == b.Call.Indexed && a.Call.Type == b.Call.Type && a.Call.First == b.Call.First &&
         a.Call.PrimitiveCount == b.Call.PrimitiveCount && a.FirstVertex == b.FirstVertex &&
         SameState(a.State, b.State) && SameKept(a.Vertices, b.Vertices) && SameKept(a.Indices, b.Indices);
}

}  // namespace gfx::pipeline
