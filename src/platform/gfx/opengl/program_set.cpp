/*
 * Keeps one program for each pixel stage, found by a linear search and built on first request;
 * with test sources every stage is built from the same text.
 */
#include "platform/gfx/opengl/program_set.h"

namespace gfx::opengl {

ProgramSet::ProgramSet(bool with_lighting, bool rows_up, const ShaderSources* sources)
    : with_lighting_(with_lighting), rows_up_(rows_up) {
  if (sources != nullptr) sources_ = *sources;
}

Program* ProgramSet::For(const PixelStage& pixels) {
  for (auto& [stage, program] : programs_)
    if (stage == pixels) return program.get();
  // A failed build still stores its stage with a null program, so later calls return null without
  // building again.
  programs_.emplace_back(pixels, Program::Build(sources_ ? *sources_ : DefaultShaders(with_lighting_, kGles, pixels, rows_up_)));
  return programs_.back().second.get();
}

}  // namespace gfx::opengl
