#pragma once
// The arguments after the verbs that take at most "--root DIR", switches of their own and plain words
// (scene numbers, a file, a folder). Anything else that looks like an option is refused with one line,
// as korvel's errors are.
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct VerbArgs {
  std::string Root = ".";
  std::vector<std::string> Words;
  std::vector<std::string> Switches;  // the verb's own switches that were given

  bool Has(std::string_view name) const;
};

// args[0] is the verb; switches are the options without a value it takes (such as "--force"). Prints
// one line to err and returns nothing for an unknown option or a --root without its folder (or given to
// a verb that takes none).
std::optional<VerbArgs> ParseVerbArgs(const std::vector<std::string>& args, bool takes_root, std::ostream& err,
                                      std::initializer_list<std::string_view> switches = {});

// "--help" or "-h" among the verb's arguments.
bool AsksForHelp(const std::vector<std::string>& args);

// "--x" or "-x" with a letter: an option rather than a word such as a negative scene number.
bool LooksLikeOption(const std::string& arg);

}  // namespace cli
