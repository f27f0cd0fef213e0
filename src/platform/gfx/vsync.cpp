/*
 * Decides vsync from one environment string: any value but exactly "0", or none, keeps it on.
 */
#include "platform/gfx/vsync.h"

#include <cstdlib>
#include <cstring>

namespace gfx {

bool VsyncWanted(const char* korvel_vsync) { return korvel_vsync == nullptr || std::strcmp(korvel_vsync, "0") != 0; }

bool VsyncWanted() { return VsyncWanted(std::getenv("KORVEL_VSYNC")); }

}  // namespace gfx
