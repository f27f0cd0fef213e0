#pragma once
// Which devices the page's viewer may draw with, from the page's address (?device=...): by default the
// desktop's graded set-up on WebGL 2 (vertex work on the GPU, then on the CPU, then the reference
// device drawing into the canvas), starting at the second step on a renderer where that draws faster
// (SwiftShader); webgl-gpu starts at the first step whatever the renderer, webgl-cpu at the second,
// reference at the last.
#include <string_view>

#include "session/headless.h"

namespace web {

enum class DeviceChoice { Graded, WebGLGpuVertices, WebGLCpuVertices, Reference };

// An unknown name is the default.
DeviceChoice ParseDeviceChoice(std::string_view name);

// The session options that make the viewer's device set-up follow the choice.
session::HeadlessOptions OptionsFor(DeviceChoice choice);

}  // namespace web
