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

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without including them

#include "bench/bench_support.h"
#include "formats/texture/texture_file.h"

namespace {

constexpr int kMaxBitShift = 10;  // the deepest successive approximation libjpeg writes

std::string GreyJpeg(int side, bool every_bit) {
  std::vector<jpeg_scan_info> scans;
  for (int k = 0; k < 64; ++k) {
    if (!every_bit) {
      scans.push_back({1, {0, 0, 0, 0}, k, k, 0, 0});
      continue;
    }
    for (int al = kMaxBitShift; al >= 0; --al) scans.push_back({1, {0, 0, 0, 0}, k, k, al == kMaxBitShift ? 0 : al + 1, al});
  }
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(side);
  info.image_height = static_cast<JDIMENSION>(side);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  info.scan_info = scans.data();
  info.num_scans = static_cast<int>(scans.size());
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(side));
  while (info.next_scanline < info.image_height) {
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>(x * 7 + info.next_scanline * 3);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string file(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  for (const int side : {1024, 4096}) {
    for (const bool every_bit : {false, true}) {
      const std::string file = GreyJpeg(side, every_bit);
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
