#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "session/headless.h"
#include "support/scene_files.h"
#include "support/small_demo.h"
#include "support/temp_dir.h"

namespace {

class SceneSwitch : public ::testing::Test {
 protected:
  ViewerState& State() { return session.GetViewer().State; }
  const std::string& SceneStatus() { return session.Form().StatusBar1.Panels[3].Text; }

  test::TempDir root;
  test::CurrentDirScope cwd{root.Path()};
  session::HeadlessSession session;
};

TEST_F(SceneSwitch, AFailedReadOfTheMotionFilesKeepsSceneAndStatusAndHaltsTheMorph) {
  test::WriteScene(root, 10);
  test::WriteScene(root, 20, "[ENV]\r\nDist=9\r\n");
  std::remove((root.Path() + "/dir20/motion.txt").c_str());
  session.Start();
  session.Idle(2);
  ASSERT_EQ(SceneStatus(), "Scene:10");
  session.KeyUp(ui::key::F(2), 0);
  ASSERT_EQ(session.Errors().size(), 1u);
  EXPECT_EQ(session.Errors()[0], "ファイル " + root.Path() + "/dir20/motion.txt は開けません");
  EXPECT_EQ(SceneStatus(), "Scene:10");
  EXPECT_EQ(State().SceneId, 20);       // the selection stays as the key stored it
  EXPECT_EQ(State().Dist, 4.0f);        // the camera of scene 10
  EXPECT_EQ(session.GetViewer().Environment.Dist, 9.0f);  // env.ini was read before the failure
  EXPECT_TRUE(State().Active);
  EXPECT_TRUE(State().MorphHalted);
  session.KeyUp(ui::key::F(1), 0);
  EXPECT_FALSE(State().MorphHalted);
  EXPECT_EQ(SceneStatus(), "Scene:10");
}

TEST_F(SceneSwitch, NothingOfTheOldSceneIsHeldOnceTheNewOneIsLoaded) {
  // After a drawn frame the device keeps what it drew, to present an unchanged picture again: a scene
  // switch lets go of that too, so that two scenes never take memory together.
  test::CopySmallDemo(root.Path());
  session.Start();
  session.Idle(1);
  std::vector<std::weak_ptr<gfx::Texture>> textures;
  std::vector<std::weak_ptr<gfx::VertexBuffer>> vertices;
  for (const MyXOBJ* mesh : {State().BackgroundMesh.get(), State().ModelMesh.get()}) {
    ASSERT_TRUE(mesh->Loaded);
    vertices.push_back(mesh->VertexBuffer);
    for (const auto& texture : mesh->Textures)
      if (texture) textures.push_back(texture);
  }
  ASSERT_FALSE(textures.empty());
  session.KeyUp(ui::key::F(2), 0);
  ASSERT_EQ(SceneStatus(), "Scene:20");
  for (const auto& texture : textures) EXPECT_TRUE(texture.expired());
  for (const auto& buffer : vertices) EXPECT_TRUE(buffer.expired());
}

TEST_F(SceneSwitch, TheNextMotionComesFromTheGrabbedPointsColumn) {
  test::WriteScene(root, 10);
  // Point 0 selects motion 1 everywhere, point 2 motion 7; motion 1 ends after one quick step.
  std::vector<std::string> select;
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 4; ++p) select.push_back(p == 2 ? "7" : "1");
  root.Write("dir10/marray.txt", test::CrLf(select));
  session.Start();
  const MyXOBJ& model = *State().ModelMesh;
  EXPECT_EQ(model.MotionRow, 1);
  State().HoverActive = true;
  State().HoverPoint = 2;
  session.MouseDown(ui::MouseButton::Left, 300, 300, 0);
  ASSERT_EQ(State().GrabbedPoint, 2);
  // The model has no mesh here (its file is empty), so draw the next motion the way a step's end does.
  MorphInputs morph = session.Form().Context().MorphContext();
  State().ModelMesh->StartMotion(morph);
  EXPECT_EQ(State().ModelMesh->MotionRow, 7);
  EXPECT_EQ(State().ModelMesh->MotionEnd, 9);  // motion 7 has 8 steps in the fixture
}

TEST_F(SceneSwitch, TheDebugViewWritesTheLiveCameraIntoTheEditorsLabels) {
  test::WriteScene(root, 10);
  session.Start();
  State().Debug = true;
  session.Idle(1);
  const TForm2& editor = *session.GetViewer().Form2;
  EXPECT_EQ(editor.CX.Caption, "1.000");
  EXPECT_EQ(editor.CY.Caption, "2.000");
  EXPECT_EQ(editor.CZ.Caption, "3.000");
  EXPECT_EQ(editor.LPitch.Caption, "0.250");
  EXPECT_EQ(editor.LDist.Caption, "4.000");
  EXPECT_FALSE(editor.Visible);
}

// A camera at distance 0 stands on its target and looks along yaw and pitch; a scene without env.ini
// is such a camera at the origin looking along +z. Neither keeps the previous scene's view.
TEST_F(SceneSwitch, ACameraOnItsTargetLooksFromThereAlongYawAndPitch) {
  struct Case {
    const char* name;
    int key;
    gfx::Vec3 target, direction;
  };
  test::WriteScene(root, 10);
  test::WriteScene(root, 20, "[ENV]\r\nLX=1\r\nLY=2\r\nLZ=3\r\nPitch=0\r\nYaw=1.5707964\r\nDist=0\r\n");
  test::WriteScene(root, 30, "[ENV]\r\nLX=1\r\nPitch=1.5707964\r\nYaw=0\r\nDist=0\r\n");
  test::WriteScene(root, 40);
  std::remove((root.Path() + "/dir40/env.ini").c_str());
  const Case cases[] = {
      {"yaw a quarter turn", 2, {1, 2, 3}, {1, 0, 0}},
      {"straight down", 3, {1, 0, 0}, {0, -1, 0}},
      {"no env.ini", 4, {0, 0, 0}, {0, 0, 1}},
  };
  session.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.KeyUp(ui::key::F(1), 0);  // back to scene 10 and its view first
    session.Idle(1);
    session.KeyUp(ui::key::F(c.key), 0);
    session.Idle(1);
    ASSERT_EQ(State().LookAt.x, c.target.x);
    gfx::Matrix view;
    State().Device->GetTransform(gfx::TransformType::View, view);
    const gfx::Vec4 eye = gfx::Transform(c.target, view);
    const gfx::Vec4 ahead = gfx::Transform(c.target + c.direction, view);
    EXPECT_NEAR(eye.x, 0.0f, 1e-5f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-5f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, 1.0f, 1e-5f);
  }
}

TEST_F(SceneSwitch, APointBehindTheCameraIsNotHoveredAndAPressTurnsTheCamera) {
  // Scene 10 has point 1 on its target, straight ahead in the middle of the screen; scene 20 has all
  // its points behind the eye.
  const std::string camera = "[ENV]\r\nPitch=0\r\nYaw=0\r\nDist=4\r\n";
  test::WriteScene(root, 10, camera + "CP0Z=5\r\nCP2Z=5\r\nCP3Z=5\r\n");
  test::WriteScene(root, 20, camera + "CP0Z=-9\r\nCP1Z=-9\r\nCP2Z=-9\r\nCP3Z=-9\r\n");
  session.Start();
  session.MouseMove(320, 240, 0);
  session.Idle(1);
  ASSERT_TRUE(State().HoverActive);
  ASSERT_EQ(State().HoverPoint, 1);
  session.KeyUp(ui::key::F(2), 0);
  session.Idle(1);
  EXPECT_FALSE(State().HoverActive);
  session.MouseDown(ui::MouseButton::Left, 320, 240, 0);
  EXPECT_TRUE(State().Dragging);
  EXPECT_FALSE(State().Grabbing);
}

TEST_F(SceneSwitch, AFolderWithoutSysOrScenesStartsAndClosesCleanly) {
  session.Start();
  session.Idle(3);
  EXPECT_EQ(SceneStatus(), "Scene:NULL");
  EXPECT_TRUE(session.Errors().empty());
  EXPECT_TRUE(session.ShortCut(ui::CtrlKey('Q')));
  EXPECT_TRUE(session.Closed());
}

}  // namespace
