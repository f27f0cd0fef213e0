#pragma once
// The resources every scene shares, made once after the device and released at close: the marker
// meshes, the thirteen sprites, the texture for extra passes, light 0 and the projection.

struct ViewerContext;

// Sets everything up and loads the first scene. True (failures of single files are not reported).
bool SetupSharedResources(ViewerContext& context);
// Left-handed perspective, 30 degrees vertical field of view, the panel's aspect, near 0.1, far 100.
bool SetupProjection(ViewerContext& context);
// Releases the scene's objects and the shared resources, before the device goes.
void ReleaseSharedResources(ViewerContext& context);
