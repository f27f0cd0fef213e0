#pragma once
// Output that cannot steer the terminal. Names printed by the tool come from strangers' folders and
// files; a control character in one could move the cursor, change colours or retitle the window.
// Everything the verbs print goes through this buffer, which shows such characters as escapes.
#include <ostream>
#include <streambuf>

namespace cli {

// Passes text on to another buffer with every control character but line feed and tab written as
// \xNN (C0 and DEL) or \u00NN (the C1 controls in UTF-8).
class QuietBuffer : public std::streambuf {
 public:
  explicit QuietBuffer(std::streambuf* target) : target_(target) {}
  ~QuietBuffer() override;
  QuietBuffer(const QuietBuffer&) = delete;
  QuietBuffer& operator=(const QuietBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Put(const char* text);
  bool PutByte(unsigned char byte);
  std::streambuf* target_;
  bool lead_pending_ = false;  // a 0xC2 byte held back: the next byte may make it a C1 control
};

}  // namespace cli
