// layer_check SOURCE_ROOT TABLE: prints every include against the table's directions; fails when any.
#include <fstream>
#include <iostream>
#include <sstream>

#include "layers/include_layers.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layer_check SOURCE_ROOT TABLE\n";
    return 2;
  }
  std::ifstream table(argv[2]);
  if (!table) {
    std::cerr << argv[2] << ": cannot be read\n";
    return 2;
  }
  std::ostringstream text;
  text << table.rdbuf();
  const auto problems = layers::CheckIncludes(argv[1], text.str());
  for (const std::string& p : problems) std::cout << p << '\n';
  return problems.empty() ? 0 : 1;
}
