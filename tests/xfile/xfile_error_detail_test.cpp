// The reasons the .x reader gives, in parts: the file, the place in it and what is wrong.
#include <string>

#include "support/temp_dir.h"
#include "xfile/xfile_fixtures.h"

namespace {

// The fixtures are written under the temporary directory with '/' but loaded with '\' separators.
// Each case must come back as an error whose three detail parts match exactly.
TEST(XFileErrorDetail, NamesTheFileThePlaceAndTheReasonApart) {
  test::TempDir dir;
  dir.Write("dir10/bad.x", xtest::Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,7;; }"));
  // This file parses but holds no Mesh, so the failure has no place in the file.
  dir.Write("dir10/empty.x", xtest::Text("Header { 1; 0; 1; }"));
  struct Case {
    std::string path;
    xfile::XError code;
    const char* where;
    const char* what;
  };
  // none.x is never written, so it tests the read failure.
  const Case cases[] = {
      {dir.Path() + "\\dir10\\bad.x", xfile::XError::BadIndex, "line 3", "vertex index 7 not below 3"},
      {dir.Path() + "\\dir10\\empty.x", xfile::XError::NoMesh, "", "the file holds no Mesh object"},
      {dir.Path() + "\\dir10\\none.x", xfile::XError::CannotRead, "", "cannot be read"},
  };
  for (const Case& c : cases) {
    const xfile::XFileResult result = xfile::LoadXFile(c.path);
    const auto* error = std::get_if<xfile::XFileError>(&result);
    ASSERT_NE(error, nullptr) << c.path;
    EXPECT_EQ(error->Code, c.code) << c.path;
    EXPECT_EQ(error->Detail.File, c.path);
    EXPECT_EQ(error->Detail.Where, c.where) << c.path;
    EXPECT_EQ(error->Detail.What, c.what) << c.path;
    // Message is always the joined form of Detail, so callers can use either.
    EXPECT_EQ(error->Message, formats::Describe(error->Detail));
  }
  // Describe joins the parts with ": " and drops any empty part. An empty Where or an empty File
  // leaves no stray separator.
  EXPECT_EQ(formats::Describe({"a.x", "line 3", "bad"}), "a.x: line 3: bad");
  EXPECT_EQ(formats::Describe({"a.x", "", "cannot be read"}), "a.x: cannot be read");
  EXPECT_EQ(formats::Describe({"", "byte 0", "no \"xof \" signature"}), "byte 0: no \"xof \" signature");
}

}  // namespace
