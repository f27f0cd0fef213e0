#pragma once
// JPEG files written by libjpeg for the decoder tests, with the scan scripts real encoders use or abuse.
#include <string>

namespace test {

// A 64 x 64 grey progressive JPEG (a diagonal ramp): one DC scan, then each AC coefficient in a scan of
// its own (64 scans in all), each followed by a refinement scan of its last bit when refined (127).
std::string GreyProgressiveJpeg(bool refined);

}  // namespace test
