#pragma once
// Text in the system code page. Scene files come from systems whose code page is Shift-JIS (Windows
// code page 932); the viewer shows text as UTF-8 and writes back the bytes it read when nobody changed them.
#include <optional>
#include <string>
#include <string_view>

namespace os {

// Decodes code page 932 bytes to UTF-8. A byte sequence that does not decode becomes U+FFFD, one for
// each byte, so damaged text still shows and never fails.
std::string SystemToUtf8(std::string_view bytes);

// The code page 932 bytes decoded to UTF-8; nothing when some sequence does not decode.
std::optional<std::string> SystemToUtf8Exact(std::string_view bytes);

// A name as this system's file system holds it, for showing: as it is when it is UTF-8 (this
// system's own names), else decoded as code page 932 (a name copied from Windows unconverted).
std::string FileNameToUtf8(std::string_view bytes);

// True for the first byte of a two-byte code page 932 character; its second byte may be any of
// 0x40 .. 0xFC, "\" (0x5C) included.
bool IsSystemLeadByte(unsigned char byte);

// Encodes UTF-8 text to code page 932; nothing when a character has no code there or the UTF-8 is invalid.
std::optional<std::string> Utf8ToSystem(std::string_view utf8);

// A file in UTF-16 (with its byte-order mark), as some editors save text files.
struct Utf16Text {
  bool BigEndian = false;
  bool Decoded = false;  // every character converted to code page 932
  std::string Text;      // in code page 932, when Decoded
};
// The text of bytes that start with a UTF-16 byte-order mark; nothing for other bytes.
std::optional<Utf16Text> Utf16ToSystem(std::string_view bytes);
// Code page 932 text as UTF-16 with a byte-order mark; nothing when it does not convert.
std::optional<std::string> SystemToUtf16(std::string_view bytes, bool big_endian);

// The text after a UTF-8 byte-order mark, which Windows editors put before the first line; the text
// itself when it has none.
std::string_view WithoutByteOrderMark(std::string_view text);

// Keeps the bytes that a text was read from, so that text which nobody edited is written back as read,
// even where decoding and encoding again would not give the same bytes.
class SystemText {
 public:
  SystemText() = default;
  static SystemText FromBytes(std::string bytes);
  static SystemText FromUtf8(std::string utf8);

  const std::string& Utf8() const { return utf8_; }
  // The bytes to write: the original ones while the text is unchanged, else the text encoded (with
  // characters that have no code in 932 written as "?").
  std::string Bytes() const;

 private:
  std::string utf8_;
  std::string original_;
  bool has_original_ = false;
};

}  // namespace os
