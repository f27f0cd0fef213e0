#include "platform/gfx/opengl/drawn_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The area a draw can reach, from its processed vertices, as the vertex shader places them.
namespace {

using gfx::opengl::DrawnArea;
using gfx::opengl::WindowArea;

gfx::pipeline::VertexBatch Batch(bool screen, const std::vector<std::vector<float>>& positions) {
  gfx::pipeline::VertexBatch batch;
  batch.Screen = screen;
  for (const auto& p : positions) {
    gfx::pipeline::ClipVertex v{};
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    v.w = p[3];
    batch.Vertices.push_back(v);
  }
  return batch;
}

TEST(DrawnArea, HoldsTheVerticesWithAMarginOrIsTheWholeTarget) {
  constexpr int kW = 100, kH = 50;
  const WindowArea whole{0, 0, kW, kH};
  struct Case {
    std::string name;
    bool screen, rows_up;
    std::vector<std::vector<float>> positions;
    WindowArea area;
  };
  const Case cases[] = {
      // Screen pixels: pixel centres half a pixel in, rows top to bottom kept or turned over.
      {"screen", true, false, {{10, 20, 0.5f, 1}, {30, 40, 0.5f, 2}}, {8, 18, 33, 43}},
      {"screen, rows up", true, true, {{10, 20, 0.5f, 1}, {30, 40, 0.5f, 2}}, {8, 7, 33, 32}},
      // The centre of clip space lands half a pixel past the target's middle; y points up in clip space.
      {"clip centre", false, false, {{0, 0, 0.5f, 1}}, {48, 23, 53, 28}},
      {"clip, rows up", false, true, {{0, 0.5f, 0.5f, 1}, {0, 0.5f, 0.5f, 4}}, {48, 25, 53, 39}},
      {"beyond the target", true, false, {{-500, -1e30f, 0, 1}, {1e9f, 10, 0, 1}}, {0, 0, kW, 13}},
      {"on the eye", false, false, {{0, 0, 0.5f, 1}, {0, 0, 0.5f, 0}}, whole},
      {"behind the eye", false, false, {{0, 0, 0.5f, 1}, {1, 1, 0.5f, -1}}, whole},
      {"not finite", false, false, {{NAN, 0, 0.5f, 1}}, whole},
      {"nothing", false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowArea a = DrawnArea(Batch(c.screen, c.positions), kW, kH, c.rows_up);
    EXPECT_EQ(std::vector<int>({a.Left, a.Top, a.Right, a.Bottom}),
              std::vector<int>({c.area.Left, c.area.Top, c.area.Right, c.area.Bottom}));
  }
}

}  // namespace
