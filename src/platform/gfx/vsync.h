#pragma once
// Whether pictures on the desktop are shown in step with the screen's refresh. On by default, so a still
// scene leaves the processor mostly idle; KORVEL_VSYNC=0 turns it off for measurements.

namespace gfx {

// False only for the value "0" (nullptr: the variable is not set).
bool VsyncWanted(const char* korvel_vsync);

// The same for this process's KORVEL_VSYNC.
bool VsyncWanted();

}  // namespace gfx
