/*
 * Builds pretty-printed JSON text in one string as values are appended in document order. A stack
 * of flags, one per open object or array, tells BeforeValue whether a comma is owed, and its depth
 * sets the two-space indent. The after_key_ flag lets a value follow its key on the same line.
 * Begin and End calls must pair up, and inside an object each value must come after a Key call. A
 * finished top-level container ends with a newline.
 */
#include "session/json_writer.h"

#include <cmath>
#include <cstdio>

namespace session {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  // The lead byte picks the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
  // 11110xxx gives 4. A continuation byte, or 0xF8 and above, gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  if (n == 2 && c < 0xC2) return 0;  // overlong
  if (n == 3) {
    const unsigned cp = ((c & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
    // Three-byte forms below U+0800 are overlong, and D800 to DFFF are UTF-16 surrogates. E0 80
    // 80, for one, decodes to 0 and is refused.
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  }
  if (n == 4) {
    const unsigned cp = ((c & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) | ((byte(i + 2) & 0x3Fu) << 6) |
                        (byte(i + 3) & 0x3Fu);
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
  }
  return n;
}

}  // namespace

void JsonWriter::NewLine() {
  out_ += '\n';
  // The indent is two spaces per container still open. The End methods pop before calling this, so
  // a closing bracket lines up with the line of its opener.
  out_.append(first_.size() * 2, ' ');
}

// BeginObject, Key("a"), Int(1), Key("b"), Int(2), EndObject gives {, then a newline and "a": 1
// with a comma, then a newline and "b": 2, then a newline, } and a final newline.
void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A top-level value, written outside any container, gets nothing before it. Inside a container,
  // the first value gets only a newline and indent, and each later one gets a comma first.
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    NewLine();
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  first_.push_back(true);
}

void JsonWriter::EndObject() {
  // Needs a matching Begin call, since back() on an empty stack is undefined. An empty container
  // stays on one line as {} because no newline is written before its bracket.
  const bool empty = first_.back();
  first_.pop_back();
  if (!empty) NewLine();
  out_ += '}';
  if (first_.empty()) out_ += '\n';
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  first_.push_back(true);
}

void JsonWriter::EndArray() {
  const bool empty = first_.back();
  first_.pop_back();
  if (!empty) NewLine();
  out_ += ']';
  if (first_.empty()) out_ += '\n';
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  // The comma and newline go before the key. The value that follows then skips its own separator
  // through after_key_.
  BeforeValue();
  WriteQuoted(key);
  out_ += ": ";
  after_key_ = true;
  return *this;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  WriteQuoted(text);
}

void JsonWriter::WriteQuoted(std::string_view text) {
  out_ += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = Utf8SequenceLength(text, i);
    // An invalid byte becomes U+FFFD, and only that one byte is skipped, so decoding starts again
    // at the next byte. A lone 0xFF gives one replacement character.
    if (n == 0) {
      out_ += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (n == 1) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out_ += buf;
          } else {
            out_ += static_cast<char>(c);
          }
      }
    } else {
      out_.append(text.substr(i, n));
    }
    i += n;
  }
  out_ += '"';
}

void JsonWriter::Number(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    out_ += "null";
    return;
  }
  char buf[32];
  // Uses nine significant digits. 0.1 prints as 0.1, but 1234567890.0 prints as 1.23456789e+09, so
  // Int is needed for large whole numbers.
  std::snprintf(buf, sizeof buf, "%.9g", value);
  out_ += buf;
}

void JsonWriter::Int(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace session
