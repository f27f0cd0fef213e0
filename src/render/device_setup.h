#pragma once
// The one rendering device, bound to the rendering panel, with a graded fallback from hardware to
// software vertex processing to the reference device.

struct ViewerContext;

// True when the device exists; false after showing the failure's message box.
bool SetupDevice(ViewerContext& context);
// Releases the device, then the object it came from.
void ReleaseDevice(ViewerContext& context);
