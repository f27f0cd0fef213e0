#pragma once
// Runs a parsed script against a headless session, command by command, as korvel render and the
// browser page's korvel.run both do.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/os/file.h"
#include "session/headless.h"
#include "session/script.h"

namespace session {

// Runs the commands in order and goes on after one that fails; false when any failed, each failure
// told on err. The files of shot and state, and the folders of open, are named relative to out_dir
// (empty: as written); a link in the last component of a file written is refused unless link allows it.
bool RunScript(HeadlessSession& session, const std::vector<ScriptCommand>& commands, const std::string& out_dir,
               os::LastLink link, std::ostream& err);

// path taken relative to dir, unless dir is empty or path absolute.
std::string PathInDir(const std::string& dir, const std::string& path);

// Writes the last presented frame as PNG; false with a message on err when it cannot be written.
bool WriteShot(HeadlessSession& session, const std::string& path, os::LastLink link, std::ostream& err);

}  // namespace session
