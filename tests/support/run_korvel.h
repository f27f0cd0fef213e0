#pragma once
// Runs the headless tool's entry point as the command line does, keeping what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "frontends/cli/cli.h"

namespace test {

struct KorvelResult {
  int code;
  std::string out, err;
};

inline KorvelResult RunKorvel(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace test
