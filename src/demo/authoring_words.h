#pragma once
// The authoring kit's names the demo's creatures, backgrounds and scenes are written in: meshes,
// shapes, paint, noise, poses and the scene files.
#include "authoring/backdrop.h"
#include "authoring/key_poses.h"
#include "authoring/mesh_builder.h"
#include "authoring/motion_tables.h"
#include "authoring/noise.h"
#include "authoring/paint.h"
#include "authoring/scene_files.h"
#include "authoring/scene_settings.h"
#include "authoring/shapes.h"
#include "platform/gfx/math.h"

namespace demo {

using gfx::Vec3;

using authoring::AddBody;
using authoring::AddCylinderWall;
using authoring::AddDisc;
using authoring::AddRoom;
using authoring::BodyDirection;
using authoring::BodyLayout;
using authoring::MeshBuilder;
using authoring::RoomLayout;
using authoring::kPi;

using authoring::BlendPixel;
using authoring::Clamp01;
using authoring::FillCapsule;
using authoring::FillEllipse;
using authoring::FillFunction;
using authoring::Hex;
using authoring::Mix;
using authoring::PaintShape;
using authoring::Rgba;
using authoring::Shade;
using authoring::SmoothStep;
using authoring::Unpack;
using authoring::WithAlpha;

using authoring::FractalNoise;
using authoring::Hash01;
using authoring::ValueNoise;

using authoring::ApplyPose;
using authoring::Pose;
using authoring::PoseFrame;
using authoring::kPoseCount;

using authoring::Backdrop;
using authoring::BackdropMaterial;
using authoring::MotionEntry;
using authoring::SceneFiles;
using authoring::SelectTable;
using authoring::TextureFile;

}  // namespace demo
