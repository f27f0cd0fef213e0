/*
 * Builds grey test JPEGs in memory with libjpeg. GreyJpeg turns the scan list into libjpeg's scan
 * script, compresses a ramp into a growing memory buffer one row at a time, and copies the result
 * into a string. GreyProgressiveJpeg only builds the scan list it passes.
 */
#include "gfx/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without including them

namespace test {

std::string GreyJpeg(int side, const std::vector<JpegScan>& scans) {
  std::vector<jpeg_scan_info> script;
  // Each scan codes one component, index 0.
  for (const JpegScan& s : scans) script.push_back({1, {0, 0, 0, 0}, s.Ss, s.Se, s.Ah, s.Al});

  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // exits on an error: the callers' scripts are valid
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(side);
  info.image_height = static_cast<JDIMENSION>(side);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  // jpeg_set_defaults resets scan_info and num_scans, so the script must be attached after it.
  jpeg_set_defaults(&info);
  if (!script.empty()) {
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  }
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(side));
  while (info.next_scanline < info.image_height) {
    // The sum wraps modulo 256 in the cast, e.g. x = 100 on row 40 gives 280, stored as 24.
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>((x + info.next_scanline) * 2);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string file(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return file;
}

std::string GreyProgressiveJpeg(bool refined) {
  std::vector<JpegScan> scans = {{0, 0, 0, 0}};
  // When refined, these scans send all but the lowest bit (Al 1) and the loop below adds that bit
  // (Ah 1), 1 + 63 + 63 = 127 scans.
  for (int k = 1; k < 64; ++k) scans.push_back({k, k, 0, refined ? 1 : 0});
  if (refined)
    for (int k = 1; k < 64; ++k) scans.push_back({k, k, 1, 0});
  return GreyJpeg(64, scans);
}

}  // namespace test
