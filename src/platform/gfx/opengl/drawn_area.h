#pragma once
// Where on the target a draw of processed vertices can reach, worked out on the CPU as the vertex
// shader places them (shaders.cpp): the device copies back only that much of a kept picture.
#include "platform/gfx/changed_area.h"
#include "platform/gfx/pipeline/vertex_stage.h"

namespace gfx::opengl {

// A box in window coordinates (rows bottom to top as OpenGL counts them): Left <= x < Right,
// Top <= y < Bottom.
using WindowArea = PixelArea;

// A box holding every pixel the batch's triangles can cover on a width x height target, with a margin
// for rounding; the whole target where a vertex lies on or behind the eye or is not finite. rows_up:
// the target's rows run bottom to top (the shader turns the picture over).
WindowArea DrawnArea(const pipeline::VertexBatch& batch, int width, int height, bool rows_up);

}  // namespace gfx::opengl
