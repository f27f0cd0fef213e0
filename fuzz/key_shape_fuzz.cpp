// The key-shape loader on an arbitrary .idt / .vdt pair, then the morph of a model through it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "morph_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::MorphRig rig;
  FuzzedDataProvider in(data, size);
  const std::string idt = in.ConsumeRandomLengthString();
  const std::string vdt = in.ConsumeRemainingBytesAsString();

  MyMotionOBJ& key = *rig.KeyShapes()[1];
  key.Free();
  key.LoadBytes(idt, vdt, "1.idt", "1.vdt", 3 * fuzz::kRigFaces);
  rig.Run(fuzz::RigMotions(), 4, 0);
  return 0;
}
