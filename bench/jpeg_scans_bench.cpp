// What a progressive JPEG costs by its number of scans: libjpeg walks the whole picture for each, so
// the decoder stops at 100. A grey picture of each size, with every coefficient in a scan of its own
// and then every bit of it in one more (704 scans, refused after 100), against the same picture in
// the 64 scans of one pass per coefficient (decoded).
// Usage: jpeg_scans_bench [repetitions]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "bench/bench_support.h"
#include "formats/texture/texture_file.h"
#include "tests/gfx/jpeg_writer.h"

namespace {

constexpr int kMaxBitShift = 10;  // the deepest successive approximation libjpeg writes

std::string FileOf(int side, bool every_bit) {
  std::vector<test::JpegScan> scans;
  for (int k = 0; k < 64; ++k) {
    if (!every_bit) scans.push_back({k, k, 0, 0});
    for (int al = kMaxBitShift; every_bit && al >= 0; --al) scans.push_back({k, k, al == kMaxBitShift ? 0 : al + 1, al});
  }
  return test::GreyJpeg(side, scans);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  for (const int side : {1024, 4096}) {
    for (const bool every_bit : {false, true}) {
      const std::string file = FileOf(side, every_bit);
      const gfx::TextureResult result = gfx::DecodeTexture(file);
      const char* outcome = std::holds_alternative<gfx::Image>(result) ? "decoded"
                                                                      : gfx::TextureErrorText(std::get<gfx::TextureError>(result));
      const double seconds = bench::SecondsPerCall(repetitions, [&] { gfx::DecodeTexture(file); });
      std::printf("%4d x %-4d %3d scans %8.1f KB: %7.3f s  (%s)\n", side, side, every_bit ? 64 * (kMaxBitShift + 1) : 64,
                  static_cast<double>(file.size()) / 1024.0, seconds, outcome);
    }
  }
  return 0;
}
