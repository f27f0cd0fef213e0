/*
 * Turns the bytes of a .x file into an XMesh or a named XFileError. Read checks the 16-byte header
 * and hands the body to the text or binary parser, inflating it first for tzip and bzip. Parse
 * failures arrive as detail::Failure exceptions, which ReadXFile turns into an XFileError after
 * giving back whatever the failed parse charged to the budget. LoadXFile reads the file first and
 * adds its path to any error.
 */
#include "formats/xfile/xfile.h"

#include <new>
#include <optional>
#include <string>

#include "platform/os/file.h"
#include "formats/xfile/lexer.h"
#include "formats/xfile/mszip.h"
#include "formats/xfile/parser.h"

namespace xfile {

// Each enumerator has its own text; the return after the switch covers a value outside the
// enumeration.
const char* XErrorText(XError error) {
  switch (error) {
    case XError::CannotRead:
      return "the file cannot be read";
    case XError::NotAnXFile:
      return "not a DirectX .x file";
    case XError::UnsupportedVersion:
      return "unsupported .x version";
    case XError::UnsupportedFormat:
      return "unsupported .x format or float size";
    case XError::Truncated:
      return "the file ends early";
    case XError::Syntax:
      return "syntax error";
    case XError::BadCount:
      return "bad count";
    case XError::BadIndex:
      return "index out of range";
    case XError::DecompressionFailed:
      return "the compressed data is damaged";
    case XError::NoMesh:
      return "the file holds no mesh";
    case XError::TooLarge:
      return "the file is beyond the reader's limits";
    case XError::OverBudget:
      return "left out: the scene's memory budget is spent";
  }
  return "unknown error";
}

namespace {

using detail::Fail;

bool IsDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Header: "xof ", a version "MMmm", a format ("txt ", "bin ", "tzip", "bzip") and a float size
// ("0032", "0064"), 16 bytes in all; the body follows.
XMesh Read(std::string_view bytes, formats::MemoryBudget* budget) {
  // The signature is checked before the length, so a short file that is not .x is NotAnXFile,
  // while 4 to 15 bytes starting with "xof " are Truncated.
  if (bytes.size() < 4 || bytes.substr(0, 4) != "xof ") Fail(XError::NotAnXFile, "byte 0", "no \"xof \" signature");
  if (bytes.size() < 16) Fail(XError::Truncated, "byte " + std::to_string(bytes.size()), "the header is cut short");
  const std::string_view version = bytes.substr(4, 4);
  const std::string_view format = bytes.substr(8, 4);
  const std::string_view floatSize = bytes.substr(12, 4);
  // Only the two major digits must be 03: "0303" and "0302" pass, while "0203" and "03a3" do not.
  if (!IsDigits(version) || version.substr(0, 2) != "03") {
    Fail(XError::UnsupportedVersion, "byte 4", "version \"" + std::string(version) + "\"");
  }
  if (floatSize != "0032" && floatSize != "0064") {
    Fail(XError::UnsupportedFormat, "byte 12", "float size \"" + std::string(floatSize) + "\"");
  }
  // Only the binary parser is given the float size; the text parser takes no such argument.
  const bool doubles = floatSize == "0064";
  const std::string_view body = bytes.substr(16);
  if (format == "txt ") return detail::ParseTextBody(body, false, budget);
  if (format == "bin ") return detail::ParseBinaryBody(body, doubles, false, budget);
  // The compressed forms are inflated whole before parsing, and the flag tells the parser the body
  // was decompressed.
  if (format == "tzip") return detail::ParseTextBody(detail::InflateMsZip(body), true, budget);
  if (format == "bzip") return detail::ParseBinaryBody(detail::InflateMsZip(body), doubles, true, budget);
  Fail(XError::UnsupportedFormat, "byte 8", "format \"" + std::string(format) + "\"");
}

// The message is built from detail before detail is moved into the result.
XFileError MakeError(XError code, formats::FileError detail) {
  std::string message = formats::Describe(detail);
  return XFileError{code, std::move(detail), std::move(message)};
}

}  // namespace

XFileResult ReadXFile(std::string_view bytes, formats::MemoryBudget* budget) {
  // Noting the budget's use first lets a failed parse release exactly what it charged: with 1000
  // used before and 400 charged by the time it fails, give_back releases 1400 - 1000 = 400.
  const std::uint64_t used_before = budget ? budget->Used() : 0;
  const auto give_back = [&] {
    if (budget) budget->Release(budget->Used() - used_before);
  };
  try {
    return Read(bytes, budget);
  } catch (detail::Failure& failure) {
    give_back();
    return MakeError(failure.Code, {{}, std::move(failure.Where), std::move(failure.What)});
  } catch (const std::bad_alloc&) {
    give_back();
    return MakeError(XError::TooLarge, {{}, {}, "out of memory"});
  }
}

XFileResult LoadXFile(std::string_view path, formats::MemoryBudget* budget) {
  const std::optional<std::string> bytes = os::ReadWholeFile(path);
  if (!bytes) return MakeError(XError::CannotRead, {std::string(path), {}, "cannot be read"});
  XFileResult result = ReadXFile(*bytes, budget);
  // ReadXFile knows no path, so it is filled in here and the message is rebuilt to include it.
  if (auto* error = std::get_if<XFileError>(&result)) {
    error->Detail.File = path;
    error->Message = formats::Describe(error->Detail);
  }
  return result;
}

}  // namespace xfile
