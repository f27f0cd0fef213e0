#pragma once
// JPEG files written by libjpeg for the decoder tests and benchmarks, with the scan scripts real
// encoders use or abuse.
#include <string>
#include <vector>

namespace test {

// One scan of a progressive file: the coefficients Ss to Se, refining bit Al (Ah: the bit before).
struct JpegScan {
  int Ss, Se, Ah, Al;
};

// A side x side grey JPEG of a diagonal ramp (the pixel (x, y) is 2 (x + y) modulo 256), written by
// libjpeg in the given scans; a sequential file when there are none.
std::string GreyJpeg(int side, const std::vector<JpegScan>& scans);

// A 64 x 64 GreyJpeg: one DC scan, then each AC coefficient in a scan of its own (64 scans in all), each
// followed by a refinement scan of its last bit when refined (127).
std::string GreyProgressiveJpeg(bool refined);

}  // namespace test
