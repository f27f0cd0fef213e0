#pragma once
// Notices a frame that draws exactly what the last presented frame drew, so that a device presents the
// last picture again instead of drawing it anew. A frame starts with a clear of the whole target and
// depth buffer (what comes before it cannot show); its clears and draws are kept with a copy of every
// byte they read. While the frame so far repeats the last presented one, the device holds its commands
// back; at the first command that differs, or when the picture is read, the held-back commands are
// drawn from their copies and the device goes on drawing as it comes.
// Most frames that change at all change after an unchanged start (a background drawn the same way
// every frame, then the moving model): a device that can keep a copy of its picture and depth buffer
// keeps one as it stood after the start the last frame shared with the one before, and a frame that
// starts with at least those commands again puts the copy back instead of drawing them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/pipeline/draw_call.h"

namespace gfx::pipeline {

// A software device's copy of its picture and depth buffer, for RepeatedFrames to put back. The device
// tells it every row it writes after saving or putting back, and only those rows are copied back.
class PictureCopy {
 public:
  // False for buffers too large to copy (no copy is kept then).
  bool Save(const Image& picture, const std::vector<float>& depth);
  // Rows first .. last of the picture or the depth buffer may be written after the copy was saved or
  // put back.
  void Written(int first, int last);
  // Puts the copy back over the rows written since; false, changing nothing, unless there is a copy
  // of the buffers' sizes.
  bool Restore(Image& picture, std::vector<float>& depth);
  // Restore in two steps, for a device that puts the rows back band by band on several threads:
  // TakeWritten gives the rows written since, first .. end - 1, and counts them as put back (false,
  // changing nothing, unless there is a copy of the buffers' sizes); RestoreRows then copies back the
  // rows first .. end - 1 of those, clamped to the copy.
  bool TakeWritten(const Image& picture, const std::vector<float>& depth, int& first, int& end);
  void RestoreRows(Image& picture, std::vector<float>& depth, int first, int end) const;

 private:
  std::vector<std::uint32_t> colour_;
  std::vector<float> depth_;
  int width_ = 0, height_ = 0;
  int written_begin_ = 0, written_end_ = 0;  // rows written since: begin .. end - 1
};

class RepeatedFrames {
 public:
  // How the device draws now: a clear, or a draw call with the device's state.
  struct Drawing {
    std::function<void(unsigned flags, Color color, float z)> Clear;
    // first .. first + count - 1: the stream vertices the call reads (DrawnVertices).
    std::function<bool(const DrawCall& call, unsigned first, unsigned count)> Draw;
    // Optional: keep a copy of the picture and the depth buffer as they stand after everything drawn so
    // far, and put that copy back in place of both; false when the device cannot.
    std::function<bool()> SavePicture = nullptr;
    std::function<bool()> RestorePicture = nullptr;
  };
  // state is the device's own, which a held-back draw call takes for the time it is drawn.
  RepeatedFrames(DeviceState& state, Drawing drawing) : state_(state), drawing_(std::move(drawing)) {}

  // The device's Clear and draw calls: each is drawn now or held back. False for a draw call the
  // device refuses (DrawnVertices) or fails to draw.
  void Clear(unsigned flags, Color color, float z);
  bool Draw(const DrawCall& call);
  // Draws what is held back: the picture is about to be read.
  void Flush();
  // Called when the device presents: whether the back buffer still holds the last presented picture
  // and this frame drew it again (nothing drawn), else draws what is held back. This frame becomes the
  // one the next is compared with.
  bool Present();
  // The back buffer no longer holds the last presented picture (a new context, a lost buffer).
  void Forget();
  // Frames presented again without drawing, since the device was made.
  std::uint64_t Repeats() const { return repeats_; }
  // Frames whose unchanged start was put back from the device's copy instead of drawn, since the
  // device was made; and how many leading commands (clears and draw calls) that copy stands for.
  std::uint64_t Restores() const { return restores_; }
  std::size_t SavedCommands() const { return saved_; }
  // Whether to look for repeated frames at all (on by default); off draws every frame.
  void Enable(bool on);

 private:
  struct Command {
    bool IsClear = false;
    unsigned Flags = 0;
    Color ClearColor = 0;
    float Z = 0;
    DrawCall Call;
    DeviceState State;
    unsigned FirstVertex = 0, VertexCount = 0;
    // The bytes the draw reads, as they were at the call; shared with the last frame's command when the
    // buffer has not been written since.
    std::shared_ptr<const std::vector<std::byte>> Vertices, Indices;
    std::uint64_t VertexRevision = 0, IndexRevision = 0;
  };

  // The next slot of this frame, its old contents still there to be overwritten.
  Command* NextSlot();
  // Keeps a draw call that reads the vertices first .. first + count - 1; false when the frame grows
  // too large to keep.
  bool Keep(const DrawCall& call, unsigned first, unsigned count);
  // After a command was kept: hold it back when the frame so far repeats the last presented one, else
  // draw what was held back and tell the device to draw this one.
  bool Decide();
  // The bytes the command at index i reads from buffer: those the last frame's command kept when it read
  // the same bytes of the same buffer, unwritten since, else a new copy.
  std::shared_ptr<const std::vector<std::byte>> Bytes(const Buffer& buffer, std::size_t begin, std::size_t size,
                                                     bool indices) const;
  // Draws the held-back commands from their copies, from the device's copy of the picture where that
  // stands for their start, and has the device keep a copy of what they drew where that is new.
  void DrawHeld();
  void DrawCommand(const Command& command);
  // The command at index i of this frame against the same of the last presented frame.
  bool RepeatsLast(size_t i) const;
  // The frame is drawn as it comes and not kept.
  void StopRecording();
  static void Release(std::vector<Command>& commands, size_t from);

  DeviceState& state_;
  Drawing drawing_;
  bool enabled_ = true;
  std::vector<Command> frame_, last_;  // slots reused from frame to frame
  size_t frame_size_ = 0, last_size_ = 0;
  std::size_t frame_bytes_ = 0;
  bool recording_ = false;   // this frame started with a full clear and is kept
  bool last_valid_ = false;  // last_ holds the last presented frame
  bool clean_ = false;       // the back buffer holds the last presented picture
  bool matching_ = false;    // this frame so far repeats the last presented one, held back
  size_t held_ = 0;          // commands of this frame held back
  // The device's copy of the picture stands for the first saved_ commands of the last presented frame
  // (none when 0), and for the first frame_saved_ of this frame.
  size_t saved_ = 0, frame_saved_ = 0;
  std::uint64_t repeats_ = 0, restores_ = 0;
};

}  // namespace gfx::pipeline
