/*
 * Tests the five-button strip at the panel's right edge. The fixture writes solid-colour button
 * and highlight textures into sys/ of a temporary current folder and then starts a headless
 * session. Each test moves the cursor, runs one idle frame and reads pixels of the last frame.
 * Every texture has its own colour, so a pixel shows which sprite drew it.
 */
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "formats/texture/dds_writer.h"
#include "session/headless.h"
#include "support/golden.h"
#include "support/temp_dir.h"

namespace {

constexpr std::uint32_t kButton[5] = {0xFF2060C0, 0xFF2080C0, 0xFF20A0C0, 0xFF20C0C0, 0xFF20E0C0};
constexpr std::uint32_t kHighlight[5] = {0xFFE04020, 0xFFE06020, 0xFFE08020, 0xFFE0A020, 0xFFE0C020};

class ButtonBar : public ::testing::Test {
 protected:
  ButtonBar() {
    for (int i = 0; i < 5; ++i) {
      // Files are numbered from 1 (1.dds, 1h.dds), while the colour arrays are indexed from 0.
      root.Write("sys/" + std::to_string(i + 1) + ".dds", gfx::EncodeDds(gfx::Image(32, 32, kButton[i])));
      root.Write("sys/" + std::to_string(i + 1) + "h.dds", gfx::EncodeDds(gfx::Image(32, 32, kHighlight[i])));
    }
    // Started only once the textures exist, so the button sprites are created with them.
    session.Start();
  }
  // The frame drawn with the cursor at panel position (x, y).
  gfx::Image FrameWithCursorAt(int x, int y) {
    session.MoveCursor(x, y);
    session.Idle(1);
    return session.LastFrame();
  }

  test::TempDir root;
  // Members are built in declaration order: the folder exists and is current before the session
  // starts. They are destroyed in reverse, so the session ends before the folder is removed.
  test::CurrentDirScope cwd{root.Path()};
  session::HeadlessSession session;
};

TEST_F(ButtonBar, ShowsInTheStripWithTheButtonUnderTheCursorHighlighted) {
  const gfx::Image frame = FrameWithCursorAt(620, 20);
  // Button i covers x 604..635 and y 40i + 14 .. 40i + 45.
  EXPECT_EQ(frame.At(604, 14), kHighlight[0]);
  EXPECT_EQ(frame.At(635, 45), kHighlight[0]);
  // Pixels just left of, right of and below button 0 show the same colour that is expected when
  // the bar is not drawn.
  EXPECT_EQ(frame.At(603, 30), 0xFF505064u);
  EXPECT_EQ(frame.At(636, 30), 0xFF505064u);
  EXPECT_EQ(frame.At(620, 46), 0xFF505064u);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(frame.At(620, 40 * i + 30), kButton[i]) << i;
  EXPECT_TRUE(test::MatchesGolden(frame, "button_bar_row0"));

  // y 100 falls in row 2 (94..125), so button 2 is highlighted and button 0 shows its normal
  // texture again.
  const gfx::Image third = FrameWithCursorAt(630, 100);  // row 2
  EXPECT_EQ(third.At(620, 110), kHighlight[2]);
  EXPECT_EQ(third.At(620, 30), kButton[0]);

  // Row 4 ends at y 205, so y 250 is under no button.
  const gfx::Image below = FrameWithCursorAt(620, 250);  // row 5: no button highlighted
  for (int i = 0; i < 5; ++i) EXPECT_EQ(below.At(620, 40 * i + 30), kButton[i]) << i;

  // x 600 and 640 lie just outside 604..635, and 300 is far from the strip; with the cursor off
  // the column, no button colour shows at any centre.
  for (const int x : {600, 640, 300}) {
    const gfx::Image outside = FrameWithCursorAt(x, 30);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(outside.At(620, 40 * i + 30), 0xFF505064u) << x;
  }
}

TEST_F(ButtonBar, MovingASpriteRewritesOnlyItsCorners) {
  My2DOBJ& sprite = *session.GetViewer().State.ButtonSprites[0];
  const SpriteQuad& quad_template = session.GetViewer().State.SpriteMoveQuad;
  // The middle call at a fractional point is undone by the third, which shows the corners depend
  // only on the last centre.
  sprite.CenterAt(quad_template, 620, 30);
  sprite.CenterAt(quad_template, 100.5f, 7.25f);
  sprite.CenterAt(quad_template, 620, 30);
  SpriteQuad corners;
  std::memcpy(corners.data(), sprite.VertexBuffer->Data(), sizeof corners);
  // A 32-pixel sprite centred at 620, 30 spans x 620-16=604 to 636 and y 30-16=14 to 46, one past
  // the last covered pixel 635, 45.
  const float expected[4][2] = {{604, 14}, {636, 14}, {604, 46}, {636, 46}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(corners[static_cast<size_t>(i)].x, expected[i][0]);
    EXPECT_EQ(corners[static_cast<size_t>(i)].y, expected[i][1]);
    EXPECT_EQ(corners[static_cast<size_t>(i)].z, 0.5f);
    EXPECT_EQ(corners[static_cast<size_t>(i)].rhw, 1.0f);
  }
  // Position and size keep their values, so centring changes only the vertex buffer.
  EXPECT_EQ(sprite.PosX, 32);
  EXPECT_EQ(sprite.PosY, 32);
  EXPECT_EQ(sprite.Width, 32);
}

TEST_F(ButtonBar, SpritesWithoutArtStillHaveTheirQuads) {
  // The logo file is missing: the sprite is created untextured and drawn in white.
  const ViewerState& s = session.GetViewer().State;
  EXPECT_TRUE(s.LogoSprite->Created);
  EXPECT_EQ(s.LogoSprite->Texture, nullptr);
  EXPECT_NE(s.ButtonSprites[4]->Texture, nullptr);
  // Showing the demo and drawing one frame brings the logo on screen; white at its centre means
  // the untextured quad is drawn.
  session.ClickMenu("DemoMenu");
  session.Idle(1);
  EXPECT_EQ(session.LastFrame().At(120, 390), 0xFFFFFFFFu);  // the logo's centre
}

}  // namespace
