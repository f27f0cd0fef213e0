#include <gtest/gtest.h>

#include <string>

#include "platform/os/base64.h"

namespace {

// RFC 4648's vectors both ways, every byte value through and back, and text that is not base64.
TEST(Base64, EncodesDecodesAndRefusesWhatIsNotBase64) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(os::Base64Encode(bytes), text);
    EXPECT_EQ(os::Base64Decode(text), std::string(bytes));
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(os::Base64Decode(os::Base64Encode(all)), all);
  for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "Zg==Zg==", "Zm=v", "\xff\xff\xff\xff"}) EXPECT_FALSE(os::Base64Decode(bad)) << bad;
}

}  // namespace
