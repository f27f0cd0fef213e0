#pragma once
// The device's shader programs: one for each pixel stage its draws have needed, built on first use
// and kept while the context lives (a scene needs a handful).
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gfx/opengl/program.h"
#include "platform/gfx/opengl/shaders.h"

namespace gfx::opengl {

class ProgramSet {
 public:
  // with_lighting: the programs transform and light model vertices themselves. rows_up: they draw into
  // a target whose rows run bottom to top. sources, when given, replaces the built-in shaders for every
  // pixel stage (for tests).
  ProgramSet(bool with_lighting, bool rows_up, const ShaderSources* sources);

  // The program for the pixel stage; nothing when it does not build (and it is not tried again).
  Program* For(const PixelStage& pixels);

 private:
  bool with_lighting_, rows_up_;
  std::optional<ShaderSources> sources_;
  std::vector<std::pair<PixelStage, std::unique_ptr<Program>>> programs_;
};

}  // namespace gfx::opengl
