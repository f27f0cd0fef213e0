#include "frontends/cli/demo_command.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "demo/demo_content.h"
#include "frontends/cli/help_text.h"
#include "frontends/cli/verb_args.h"

namespace cli {

namespace {

// A folder that exists and holds anything: writing the demo there could replace a user's edits.
bool HoldsFiles(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  const std::filesystem::directory_iterator first(dir, ec);
  // A folder that cannot be listed is taken as holding files: nothing is written without --force.
  return ec || first != std::filesystem::directory_iterator();
}

}  // namespace

int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = ParseVerbArgs(args, false, err, {"--force"});
  if (!parsed) return 2;
  if (parsed->Words.size() != 1 || parsed->Words[0].empty()) {
    err << UsageError("demo");
    return 2;
  }
  const std::string& dir = parsed->Words[0];
  if (!parsed->Has("--force") && HoldsFiles(dir)) {
    err << "korvel demo: " << dir << " already holds files; nothing written (--force writes the demo over them)\n";
    return 1;
  }
  std::string error;
  if (!demo::WriteDemoContent(dir, &error)) {
    err << "korvel demo: " << error << "\n";
    return 1;
  }
  out << "demo scenes written to " << dir << "\n";
  return 0;
}

}  // namespace cli
