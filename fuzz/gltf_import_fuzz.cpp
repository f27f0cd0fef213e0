// The glTF importer's reading on an arbitrary model, with a buffer file and an image file beside it
// that the model may name by URI (other names it gives lead nowhere or outside and must be refused).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "import/gltf_model.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::WriteScratchFile("b.bin", in.ConsumeRandomLengthString(4096));
  fuzz::WriteScratchFile("i.png", in.ConsumeRandomLengthString(4096));
  const bool key_shapes = in.ConsumeBool();
  fuzz::WriteScratchFile("model.gltf", in.ConsumeRemainingBytesAsString());

  const auto result = gltf::ReadModel(fuzz::ScratchDir() + "/model.gltf", gltf::ReadOptions{key_shapes});
  if (const auto* model = std::get_if<gltf::ImportedModel>(&result)) {
    // A model read must be what it claims: within the limits, every index naming a vertex.
    if (model->Mesh.Vertices.size() > gltf::kMaxVertices || model->Mesh.Indices.size() % 3 != 0) std::abort();
    for (std::uint32_t v : model->Mesh.Indices)
      if (v >= model->Mesh.Vertices.size()) std::abort();
    for (const auto& shape : model->KeyShapes)
      if (shape.size() != model->Mesh.Vertices.size()) std::abort();
  }
  return 0;
}
