/*
 * Splits a verb's arguments into plain words, the verb's own value-less switches and an optional
 * --root folder, and refuses any other option with one line on err. LooksLikeOption decides what
 * counts as an option, so a word such as "-3" stays a word.
 */
#include "frontends/cli/verb_args.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace cli {

bool LooksLikeOption(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' && (arg[1] == '-' || std::isalpha(static_cast<unsigned char>(arg[1])));
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i] == "--help" || args[i] == "-h") return true;
  return false;
}

bool VerbArgs::Has(std::string_view name) const {
  return std::find(Switches.begin(), Switches.end(), name) != Switches.end();
}

std::optional<VerbArgs> ParseVerbArgs(const std::vector<std::string>& args, bool takes_root, std::ostream& err,
                                      std::initializer_list<std::string_view> switches) {
  VerbArgs parsed;
  const std::string verb = args.empty() ? std::string() : args[0];
  // Starts at 1 because args[0] is the verb; empty args give an empty verb name and a result whose
  // Root keeps its default.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!LooksLikeOption(a)) {
      parsed.Words.push_back(a);
    } else if (std::find(switches.begin(), switches.end(), a) != switches.end()) {
      parsed.Switches.push_back(a);
    } else if (a != "--root" || !takes_root) {
      err << "korvel " << verb << ": unknown option '" << a << "'\n";
      return std::nullopt;
    } else if (i + 1 >= args.size()) {
      err << "korvel " << verb << ": option '--root' needs a folder\n";
      return std::nullopt;
    } else {
      // The pre-increment consumes the next argument as the folder, whatever it looks like, so
      // "--root --force" takes "--force" as the folder.
      parsed.Root = args[++i];
    }
  }
  return parsed;
}

}  // namespace cli
