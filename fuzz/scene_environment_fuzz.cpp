// The scene environment reader (env.ini, marray.txt, motion.txt) on arbitrary files, and the morph
// driven by whatever tables it read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "environment/scene_environment.h"
#include "morph_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::MorphRig rig;
  FuzzedDataProvider in(data, size);
  const int grabbed_point = in.ConsumeIntegralInRange(-1, 4);
  SceneTableBytes files;
  files.EnvIni = in.ConsumeRandomLengthString();
  files.Select = in.ConsumeRandomLengthString();
  files.Motion = in.ConsumeRemainingBytesAsString();

  SceneEnvironment env;
  static_cast<MotionArray&>(env) = fuzz::RigMotions();
  // On an error the cells read before it keep their new values: the morph must cope with any mix.
  ReadSceneEnvironmentBytes(env, files, "fuzz", "dir" + std::to_string(fuzz::kRigScene));
  rig.Run(env, 4, grabbed_point);
  return 0;
}
