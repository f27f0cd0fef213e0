#include "platform/os/path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/file_extension.h"
#include "support/temp_dir.h"

namespace {

TEST(OsPath, NativePathConvertsAndCollapsesSeparators) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"model.x", "model.x"},
      {"dir\\sub\\model.x", "dir/sub/model.x"},
      {"dir/sub\\model.x", "dir/sub/model.x"},
      {"dir\\\\sub//\\/model.x", "dir/sub/model.x"},
      {"\\dir\\model.x", "/dir/model.x"},
      {"\\\\\\dir", "/dir"},
      {"/", "/"},
      {"dir\\", "dir/"},
      {".\\..\\x", "./../x"},
  };
  for (const Case& c : cases) EXPECT_EQ(os::NativePath(c.in), c.out) << "input: " << c.in;
}

// Names typed by people end in any case; a name as long as the extension is the extension alone.
TEST(OsPath, ExtensionsAreMatchedIgnoringCaseAtTheNamesEnd) {
  struct Case {
    const char* name;
    const char* extension;
    bool has;
  };
  const Case cases[] = {
      {"Model.GLB", ".glb", true}, {"dir.x/shot.Png", ".png", true}, {".x", ".x", true},
      {"shot.png.txt", ".png", false}, {"x", ".x", false}, {"", ".png", false}, {"face.bmpx", ".bmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(os::HasExtensionIgnoringCase(c.name, c.extension), c.has) << c.name;
}

TEST(OsPath, ResolvePathMatchesComponentsIgnoringCase) {
  test::TempDir dir;
  dir.Write("dir10/model.x", "m");
  dir.Write("Data/x", "exact folder, wrong case file");
  dir.Write("data/X", "exact folder, case-blind file");
  dir.Write("data/Y", "only case-blind");
  dir.Write("mixed/aBc/f", "");
  dir.Write("mixed/ABC/f", "");
  test::CurrentDirScope cwd(dir.Path());

  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"DIR10\\Model.X", "dir10/model.x"},
      {dir.Path() + "\\DIR10\\MODEL.x", dir.Path() + "/dir10/model.x"},
      // An exact name wins, and the search goes on inside the folder it chose.
      {"data\\x", "data/X"},
      {"Data\\x", "Data/x"},
      {"DATA\\y", "Data/y"},  // "Data" < "data": the smallest case-blind match is taken
      {"MIXED\\abc\\F", "mixed/ABC/f"},
      // Once a component is missing the rest is kept as written.
      {"DIR10\\Missing\\Model.X", "dir10/Missing/Model.X"},
      {"nothing\\At\\All", "nothing/At/All"},
      {"DIR10\\..\\Dir10\\.\\MODEL.X", "dir10/../dir10/./model.x"},
  };
  for (const Case& c : cases) EXPECT_EQ(os::ResolvePath(c.in), c.out) << "input: " << c.in;
}

// Scene files name their files in code page 932: "\x83\x5C" is katakana "so" and "\x95\x5C" the kanji
// "hyou", both with "\" as second byte. Files copied to Linux usually carry the same names in UTF-8.
// Within a scope each folder is listed once: a name added since is not seen until the scope ends, so
// a scene naming many missing files lists a large folder once, not once a name.
TEST(OsPath, AListingScopeListsEachFolderOnce) {
  test::TempDir dir;
  dir.Write("scene/Model.X", "");
  {
    const os::ListingScope listings;
    EXPECT_EQ(os::ResolvePath(dir / "SCENE/model.x"), dir / "scene/Model.X");
    EXPECT_EQ(os::ResolvePath(dir / "scene/TEXTURE.BMP"), dir / "scene/TEXTURE.BMP");
    dir.Write("scene/texture.bmp", "");
    EXPECT_EQ(os::ResolvePath(dir / "scene/Texture.bmp"), dir / "scene/Texture.bmp");  // listed before it was made
    const os::ListingScope nested;
  }
  EXPECT_EQ(os::ResolvePath(dir / "scene/Texture.bmp"), dir / "scene/texture.bmp");
}

TEST(OsPath, TheScenesPartIsCodePage932AndMayNameUtf8Files) {
  test::TempDir dir;
  dir.Write("dir10/\x83\x5C.bmp", "code page 932 name");
  dir.Write("dir10/\xE8\xA1\xA8.bmp", "UTF-8 name");
  dir.Write("dir10/\xE8\xA1\xA8\xE8\xA1\xA8.BMP", "UTF-8 name, other case");
  test::CurrentDirScope cwd(dir.Path());
  struct Case {
    const char* in;
    const char* native;
    const char* resolved;
  };
  const Case cases[] = {
      {"dir10\\\x83\x5C.bmp", "dir10/\x83\x5C.bmp", "dir10/\x83\x5C.bmp"},
      {"dir10\\\x95\x5C.bmp", "dir10/\x95\x5C.bmp", "dir10/\xE8\xA1\xA8.bmp"},
      {"DIR10\\\x95\x5C\x95\x5C.bmp", "DIR10/\x95\x5C\x95\x5C.bmp", "dir10/\xE8\xA1\xA8\xE8\xA1\xA8.BMP"},
      {"dir10\\\x95\x5C\\x.bmp", "dir10/\x95\x5C/x.bmp", "dir10/\x95\x5C/x.bmp"},  // not found: as written
      {"dir10\\\x95", "dir10/\x95", "dir10/\x95"},  // a lead byte at the end stands alone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::NativePath(c.in), c.native) << c.in;
    EXPECT_EQ(os::ResolvePath(c.in), c.resolved) << c.in;
  }
}

// The start folder's name is this system's: any byte in it, "\" included, is kept, and messages show
// it as the file system holds it, while the scene's part is decoded from code page 932.
TEST(OsPath, TheStartFoldersNameIsKeptAndShownAsItIs) {
  test::TempDir dir;
  const std::string folders[] = {"Donn\xC3\xA9" "es", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B",
                                 "back\\slash", "\x83\x5C"};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    dir.Write(folder + "/dir10/model.x", "m");
    test::CurrentDirScope cwd(dir / folder);
    const std::string start = os::GetCurrentDir();
    EXPECT_EQ(os::NativePath(start + "\\dir10\\model.x"), start + "/dir10/model.x");
    EXPECT_EQ(os::ResolvePath(start + "\\DIR10\\model.x"), start + "/dir10/model.x");
    const std::string shown = os::DisplayPath(start + "\\dir10\\\x95\x5C.bmp");
    const std::string start_shown = folder == "\x83\x5C" ? "\xE3\x82\xBD" : folder;
    const std::string end = "/" + start_shown + "/dir10/\xE8\xA1\xA8.bmp";
    ASSERT_GE(shown.size(), end.size());
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
  }
}

TEST(OsPath, CurrentDirFollowsResolvedPath) {
  test::TempDir dir;
  dir.Write("Scenes/Room/a.x", "");
  test::CurrentDirScope cwd(dir.Path());
  ASSERT_TRUE(os::SetCurrentDir("SCENES\\room"));
  const std::string expected = std::filesystem::canonical(dir.Path() + "/Scenes/Room").string();
  EXPECT_EQ(os::GetCurrentDir(), expected);
  EXPECT_FALSE(os::SetCurrentDir("no\\such\\folder"));
  EXPECT_EQ(os::GetCurrentDir(), expected);
}

}  // namespace
