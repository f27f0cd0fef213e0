/*
 * Checks the INI reader and writer on files in a temporary folder. Lookups ignore the case and
 * surrounding blanks of section and key, take the first match, and fall back to the caller's
 * default. Writes edit the text in place, keep the file's own name, line breaks and encoding, and
 * refuse anything that would change its structure. An IniFile loads its file once when built and
 * reports through ReadStatus how that load went.
 */
#include "platform/os/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace {

TEST(OsIni, ReadsFirstMatchIgnoringCaseAndBlanks) {
  test::TempDir dir;
  // The text mixes CR LF, LF and a lone CR as breaks. It also has a key before any section,
  // comments, a line without '=', a duplicate key in other case, an unclosed header and a repeated
  // section name, each checked below.
  dir.Write("Viewer.ini",
            "orphan=before any section\r\n"
            "; Window=commented out\r\n"
            "[Window]\r\n"
            "  Width =  640 \t\r\n"
            "\tHeight\t=480\r\n"
            ";Height=1\r\n"
            "not a key line\r\n"
            "width=duplicate\r\n"
            "Empty=\r\n"
            "Path = C:\\Scenes\\a.x ; kept as written\r\n"
            "[ Light Setup ]\n"
            "Color=1 2 3\r"
            "[broken\n"
            "Spot=on\n"
            "[WINDOW]\n"
            "Title=second section of the same name\n"
            "[Last]\n"
            "Tail=no line break");
  // The file is opened by another case and with backslashes, so it is found only through the
  // case-blind lookup.
  const os::IniFile ini(dir.Path() + "\\VIEWER.INI");

  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // A value is trimmed at both ends but otherwise kept, so the ';' in Path belongs to it. The
  // orphan key stands before any section and belongs to none.
  const Case cases[] = {
      {"window", "WIDTH", "640"},
      {"Window", "height", "480"},
      {"Window", "Empty", ""},
      {"Window", "Path", "C:\\Scenes\\a.x ; kept as written"},
      {" window ", " width ", "640"},
      {"light setup", "color", "1 2 3"},
      {"Light Setup", "Spot", "on"},  // "[broken" is no header, so Spot stays in Light Setup
      {"Window", "Title", "<def>"},   // only the first section of a name counts
      {"Last", "Tail", "no line break"},
      {"Window", "orphan", "<def>"},
      {"Window", "Missing", "<def>"},
      {"Missing", "Width", "<def>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.value) << c.section << "/" << c.key;
  }
  EXPECT_EQ(os::IniFile(dir / "absent.ini").ReadString("Window", "Width", "7"), "7");
}

TEST(OsIni, WritesChangeOnlyWhatTheyMust) {
  struct Case {
    const char* name;
    std::string before;  // empty: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // A replaced value keeps the blanks around it. A new key goes right after the section's last key
  // line, ahead of comments and blank lines. A new section uses the file's break, CR LF when there
  // is none, and one is added first if the last line lacks it.
  const Case cases[] = {
      {"replace value in place",
       "; settings\r\n[Window]\r\nWidth = 640 \r\nHeight=480\r\n\r\n[Other]\r\nWidth=1\r\n",
       "WINDOW", "width", "1024",
       "; settings\r\n[Window]\r\nWidth = 1024 \r\nHeight=480\r\n\r\n[Other]\r\nWidth=1\r\n"},
      {"replace empty value", "[A]\nk=\nj=2\n", "a", "K", "v", "[A]\nk=v\nj=2\n"},
      {"append key after the section's last key",
       "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n", "a", "New", "v",
       "[A]\r\nx=1\r\nNew=v\r\n; note\r\n\r\n[B]\r\ny=2\r\n"},
      {"append key to a section without keys", "[A]\n[B]\nb=1\n", "A", "k", "v", "[A]\nk=v\n[B]\nb=1\n"},
      {"append key after a last line without break", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v"},
      {"append section with the file's CR breaks", "[A]\rx=1\r", "B", "k", "v", "[A]\rx=1\r[B]\rk=v\r"},
      {"append section after a missing final break", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
      {"append section to a file without breaks", "x=1", "B", "k", "v", "x=1\r\n[B]\r\nk=v\r\n"},
      {"create file", "", "Window", "Width", "640", "[Window]\r\nWidth=640\r\n"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    if (!c.before.empty()) dir.Write("settings.ini", c.before);
    // Written as settings.ini but opened as Settings.ini, so the write must find the existing file
    // case-blind.
    os::IniFile ini(dir.Path() + "\\Settings.ini");
    ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value)) << c.name;
    // An existing file is rewritten under its own name; a new one takes the name as written.
    const auto files = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    EXPECT_EQ(files, 1) << c.name;
    EXPECT_EQ(dir.Read(c.before.empty() ? "Settings.ini" : "settings.ini"), c.after) << c.name;
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.value) << c.name;
  }
}

TEST(OsIni, RefusedWritesLeaveTheFileAlone) {
  test::TempDir dir;
  const std::string original = "[A]\r\nk=1\r\n";
  dir.Write("a.ini", original);
  dir.Write("plain", "x");
  std::filesystem::create_directory(dir / "folder.ini");

  os::IniFile ini(dir / "a.ini");
  // None of these would read back as the same section and key. A ']' ends a header, '=' ends a
  // key, a leading ';' makes a comment, and a key cannot be empty.
  EXPECT_FALSE(ini.WriteString("A", "k", "1\r\n[B]\r\nk=2"));  // would add a section
  EXPECT_FALSE(ini.WriteString("A]x", "k", "v"));
  EXPECT_FALSE(ini.WriteString("A", "k=j", "v"));
  EXPECT_FALSE(ini.WriteString("A", ";k", "v"));
  EXPECT_FALSE(ini.WriteString("A", "", "v"));
  EXPECT_EQ(dir.Read("a.ini"), original);

  // Neither a path under a plain file nor a folder named like an INI file can be written, and both
  // stay as they were.
  EXPECT_FALSE(os::IniFile(dir / "plain/under.ini").WriteString("A", "k", "v"));
  EXPECT_FALSE(os::IniFile(dir / "folder.ini").WriteString("A", "k", "v"));
  EXPECT_EQ(dir.Read("plain"), "x");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

TEST(OsIni, ReadsTheFileOnceAndTellsWhatItFound) {
  test::TempDir dir;
  dir.Write("a.ini", "[A]\r\nk=1\r\n");
  // The second argument caps the bytes loaded. The last case below is 10 bytes of text plus 64
  // semicolons, 74 in all, so it gives kTooLarge.
  const os::IniFile ini(dir / "a.ini", 64);
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  dir.Write("a.ini", "[A]\r\nk=2\r\n");  // one object serves one load: the first read is kept
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  EXPECT_EQ(ini.ReadStatus(), os::IniFile::Status::kRead);

  // Puts the byte-order mark first, then each ASCII character as two bytes: the zero byte comes
  // before it for big-endian and after it for little-endian.
  auto utf16 = [](const std::string& ascii, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) out.append(big ? std::string{'\0', c} : std::string{c, '\0'});
    return out;
  };
  struct Case {
    const char* name;
    std::string bytes;
    os::IniFile::Status status;
    const char* value;
  };
  // One extra byte leaves an odd count that is no whole UTF-16 text. Dropping the mark leaves
  // bytes that are not read as plain text either.
  const Case cases[] = {
      {"UTF-16 LE", utf16("[A]\r\nk=3\r\n", false), os::IniFile::Status::kRead, "3"},
      {"UTF-16 BE", utf16("[A]\r\nk=4\r\n", true), os::IniFile::Status::kRead, "4"},
      {"UTF-16 cut in a character", utf16("[A]\r\nk=5\r\n", false) + "x", os::IniFile::Status::kUndecodable, "<def>"},
      {"UTF-16 without its mark", utf16("[A]\r\nk=6\r\n", false).substr(2), os::IniFile::Status::kUndecodable, "<def>"},
      {"longer than the limit", "[A]\r\nk=7\r\n" + std::string(64, ';'), os::IniFile::Status::kTooLarge, "<def>"},
  };
  for (const Case& c : cases) {
    dir.Write("b.ini", c.bytes);
    const os::IniFile b(dir / "b.ini", 64);
    EXPECT_EQ(b.ReadStatus(), c.status) << c.name;
    EXPECT_EQ(b.ReadString("A", "k", "<def>"), c.value) << c.name;
  }
  EXPECT_EQ(os::IniFile(dir / "absent.ini").ReadStatus(), os::IniFile::Status::kMissing);

  // A UTF-16 file is written back in UTF-16; one that does not decode is not written at all.
  dir.Write("c.ini", utf16("[A]\r\nk=1\r\n", true));
  // The big-endian file is written back with the same mark and byte order.
  ASSERT_TRUE(os::IniFile(dir / "c.ini").WriteString("A", "j", "2"));
  EXPECT_EQ(dir.Read("c.ini"), utf16("[A]\r\nk=1\r\nj=2\r\n", true));
  dir.Write("d.ini", utf16("[A]\r\n", false).substr(2));
  // The markless file never decoded, so the write fails and its bytes are unchanged.
  EXPECT_FALSE(os::IniFile(dir / "d.ini").WriteString("A", "j", "2"));
  EXPECT_EQ(dir.Read("d.ini"), utf16("[A]\r\n", false).substr(2));
}

}  // namespace
