/*
 * Covers the line list: how text splits at CR, LF and CR LF, how a line limit keeps the rest
 * verbatim, and the wording of its errors.
 */
#include <gtest/gtest.h>

#include "platform/ui/errors.h"
#include "platform/ui/string_list.h"
#include "support/temp_dir.h"

namespace {

TEST(UiStringList, ReadsEveryLineEndAndSavesCrLf) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}},      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}}, {"", {}},             {"\n", {""}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
  };
  // Each of CR LF, LF and CR ends one line, a final line end adds no empty line, and empty text
  // holds none.
  for (const Case& c : cases) {
    ui::StringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Lines(), c.lines) << c.text;
  }
  ui::StringList list({"x", "", "y"});
  EXPECT_EQ(list.Text(), "x\r\n\r\ny\r\n");
}

TEST(UiStringList, KeepsTheLinesPastTheLimitWholeAndWritesThemBack) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    const char* rest;
  };
  const Case cases[] = {
      {"a\r\nb\r\nc\nd", {"a", "b"}, "c\nd"},
      {"a\r\nb\r\n", {"a", "b"}, ""},
      {"a\r\nb\r\n\n\n", {"a", "b"}, "\n\n"},
      {"a", {"a"}, ""},
  };
  for (const Case& c : cases) {
    ui::StringList list;
    // With a limit of 2, the text after the second line's end stays unsplit in Rest: the CR LF
    // after "b" belongs to b, so "a\r\nb\r\n\n\n" leaves "\n\n".
    list.SetText(c.text, 2);
    EXPECT_EQ(list.Lines(), c.lines) << c.text;
    EXPECT_EQ(list.Rest(), c.rest) << c.text;
  }
  ui::StringList list;
  list.SetText(std::string(1000000, '\n'), 3);  // a million empty lines cost three strings
  EXPECT_EQ(list.Count(), 3);
  // Three of the million line ends are consumed as the three empty lines, leaving 999997.
  EXPECT_EQ(list.Rest().size(), 999997u);
  list.SetText("x\ny\nkept\r\nas is", 2);
  list.Put(0, "z");
  // Only the kept lines are rewritten with CR LF; Rest is appended as it was read, with its LF and
  // its missing final line end.
  EXPECT_EQ(list.Text(), "z\r\ny\r\nkept\r\nas is");
}

TEST(UiErrors, LongValuesAreCutWithAnEllipsis) {
  EXPECT_EQ(std::string(ui::NotIntegerError(std::string(64, '7')).what()), "'" + std::string(64, '7') + "' は整数ではありません");
  // 64 characters pass whole; at 65 the first 64 stay and an ellipsis follows.
  EXPECT_EQ(std::string(ui::NotIntegerError(std::string(65, '7')).what()), "'" + std::string(64, '7') + "…' は整数ではありません");
  // Cut between characters, never inside one.
  std::string japanese;
  for (int i = 0; i < 70; ++i) japanese += "あ";
  std::string cut;
  for (int i = 0; i < 64; ++i) cut += "あ";
  // Each あ is three bytes in UTF-8, so the limit counts characters: 64 of them, 192 bytes, then
  // the ellipsis.
  EXPECT_EQ(std::string(ui::NotFloatError(japanese).what()), "'" + cut + "…' は浮動小数点数ではありません");
}

TEST(UiStringList, AFileReadsWithoutItsByteOrderMark) {
  test::TempDir root;
  root.Write("list.txt", "\xEF\xBB\xBFlabel\r\n7\r\n");
  ui::StringList list;
  list.LoadFromFile(root / "list.txt");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"label", "7"}));
}

TEST(UiStringList, IndexOutsideTheListNamesTheIndex) {
  ui::StringList list({"only"});
  EXPECT_EQ(list.Get(0), "only");
  for (int index : {1, -1}) {
    try {
      list.Get(index);
      FAIL();
    } catch (const ui::Error& e) {
      EXPECT_EQ(std::string(e.what()), "リストのインデックスが範囲を超えています (" + std::to_string(index) + ")");
    }
  }
}

TEST(UiStringList, FileErrorsNameTheFile) {
  test::TempDir dir;
  ui::StringList list({"a"});
  try {
    list.LoadFromFile(dir / "missing.txt");
    FAIL();
  } catch (const ui::Error& e) {
    EXPECT_EQ(std::string(e.what()), "ファイル " + (dir / "missing.txt") + " は開けません");
  }
  dir.Write("file", "x");
  try {
    // The path runs through "file", a regular file, so nothing can be created beneath it.
    list.SaveToFile(dir / "file/below-a-file.txt");
    FAIL();
  } catch (const ui::Error& e) {
    EXPECT_EQ(std::string(e.what()), "ファイル " + (dir / "file/below-a-file.txt") + " を作成できません");
  }
  // The failed load left the list as it was, which this save shows.
  list.SaveToFile(dir / "saved.txt");
  EXPECT_EQ(dir.Read("saved.txt"), "a\r\n");
}

}  // namespace
