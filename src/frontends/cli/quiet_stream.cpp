#include "frontends/cli/quiet_stream.h"

#include <cstdio>

namespace cli {

QuietBuffer::~QuietBuffer() { sync(); }

bool QuietBuffer::Put(const char* text) {
  for (; *text != '\0'; ++text)
    if (target_->sputc(*text) == traits_type::eof()) return false;
  return true;
}

bool QuietBuffer::PutByte(unsigned char byte) {
  return target_->sputc(static_cast<char>(byte)) != traits_type::eof();
}

QuietBuffer::int_type QuietBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const auto byte = static_cast<unsigned char>(traits_type::to_char_type(c));
  char escape[8];
  if (lead_pending_) {
    lead_pending_ = false;
    if (byte >= 0x80 && byte <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      return Put(escape) ? c : traits_type::eof();
    }
    if (!PutByte(0xC2)) return traits_type::eof();
  }
  if (byte == 0xC2) {
    lead_pending_ = true;
    return c;
  }
  if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    return Put(escape) ? c : traits_type::eof();
  }
  return PutByte(byte) ? c : traits_type::eof();
}

int QuietBuffer::sync() {
  if (lead_pending_) {
    lead_pending_ = false;
    if (!PutByte(0xC2)) return -1;
  }
  return target_->pubsync();
}

}  // namespace cli
