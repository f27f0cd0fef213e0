#include "mesh/MyMotionOBJ.h"

#include <algorithm>
#include <cstring>

#include "formats/xfile/xfile.h"
#include "platform/gfx/mesh.h"
#include "platform/os/file.h"
#include "platform/ui/format.h"

MyMotionOBJ& MyMotionOBJ::Clear() {
  Loaded = false;
  return *this;
}

bool MyMotionOBJ::Load(const SceneFolder& folder, int i, std::string* vdt_path) {
  const std::string idt_path = folder.Path(ui::Format("%d.idt", i));
  if (!os::FileExists(idt_path)) return false;
  const std::string vdt = folder.Path(ui::Format("%d.vdt", i));
  // No model has more vertices than 16-bit indices allow, nor more indices than a model file may
  // hold: larger files (sparse ones of any claimed size) are refused by their length, before anything
  // is read.
  const auto idt_bytes = os::ReadWholeFile(idt_path, xfile::kMaxIndices * 2);
  const auto vdt_bytes = os::ReadWholeFile(vdt, gfx::kMaxMeshVertices * 12);
  // A pair cut short or half written is no key shape: better none than one that morphs into garbage.
  if (!idt_bytes || !vdt_bytes || idt_bytes->empty() || vdt_bytes->empty() || idt_bytes->size() % 2 != 0 ||
      vdt_bytes->size() % 12 != 0)
    return false;
  std::vector<std::uint16_t> indices(idt_bytes->size() / 2);
  std::memcpy(indices.data(), idt_bytes->data(), idt_bytes->size());
  std::vector<float> positions(vdt_bytes->size() / 4);
  std::memcpy(positions.data(), vdt_bytes->data(), vdt_bytes->size());
  Fill(std::move(indices), std::move(positions));
  if (vdt_path) *vdt_path = vdt;
  return true;
}

void MyMotionOBJ::Fill(std::vector<std::uint16_t> indices, std::vector<float> positions) {
  Indices = std::move(indices);
  Positions = std::move(positions);
  IndexLimit = 0;
  for (std::uint16_t i : Indices) IndexLimit = std::max<std::uint32_t>(IndexLimit, i + 1u);
  Loaded = true;
}

void MyMotionOBJ::Free() {
  Indices = {};
  Positions = {};
  IndexLimit = 0;
  Loaded = false;
}
