/*
 * Checks CheckIncludes against small source trees written into temporary folders and a fixed
 * table. The first test gives one file per case and a single include, and expects either no
 * problem or exactly one line naming that direction. The second test feeds broken tables: a circle
 * of folders, a folder naming one without a line, and a line that cannot be read.
 */
#include "layers/include_layers.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Three layers, low to high, and a layer with two inner folders that must stay apart.
constexpr const char* kTable = R"(
# low first
base:
gfx: base
never gfx/one: gfx/two
logic: gfx
top: logic   # may reach base through logic
)";

// Matches by substring, so a case can give only a fragment of a longer problem line.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

TEST(IncludeLayers, EachDirectionIsCheckedAgainstTheTable) {
  struct Case {
    const char* name;
    const char* file;
    const char* include;
    const char* problem;  // nullptr: allowed
  };
  const Case cases[] = {
      {"downwards", "logic/a.cpp", "gfx/g.h", nullptr},
      {"through a lower layer", "top/t.cpp", "base/b.h", nullptr},
      {"inner folder to its layer", "gfx/one/o.cpp", "gfx/g.h", nullptr},
      {"upwards", "gfx/g.cpp", "logic/l.h", "gfx/g.cpp: includes logic/l.h, but gfx may not include logic"},
      {"up two layers", "base/b.cpp", "top/t.h", "base may not include top"},
      {"between inner folders", "gfx/one/o.cpp", "gfx/two/w.h", "gfx/one never includes gfx/two"},
      {"a folder missing from the table", "extra/e.cpp", "base/b.h", "extra: a folder the table does not name"},
  };
  for (const Case& c : cases) {
    // A fresh tree per case keeps earlier case files from adding problems.
    test::TempDir root;
    for (const char* header : {"base/b.h", "gfx/g.h", "gfx/two/w.h", "logic/l.h", "top/t.h"}) root.Write(header, "");
    // The extra <vector> and "generated.h" includes name no tree file; the size check below
    // requires they add no problem.
    root.Write(c.file, std::string("#include \"") + c.include + "\"\n#include <vector>\n#include \"generated.h\"\n");
    const auto problems = layers::CheckIncludes(root.Path(), kTable);
    if (c.problem == nullptr) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
    } else {
      EXPECT_TRUE(Mentions(problems, c.problem)) << c.name;
      EXPECT_EQ(problems.size(), 1u) << c.name;
    }
  }
}

TEST(IncludeLayers, ATableThatClosesACircleOrNamesNoSuchFolderFails) {
  test::TempDir root;
  root.Write("a/a.h", "");
  // a reaches b, b reaches c, c reaches a, so a reaches itself.
  EXPECT_TRUE(Mentions(layers::CheckIncludes(root.Path(), "a: b\nb: c\nc: a\n"), "from a back to itself"));
  EXPECT_TRUE(Mentions(layers::CheckIncludes(root.Path(), "a: missing\n"), "a names missing, which has no line"));
  EXPECT_TRUE(Mentions(layers::CheckIncludes(root.Path(), "a b\n"), "table line 1"));
}

}  // namespace
