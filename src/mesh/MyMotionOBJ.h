#pragma once
// One key shape: its face corners (three 16-bit vertex numbers per face) and its vertex positions,
// read from the <i>.idt and <i>.vdt files a key-shape export wrote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "environment/scene_folder.h"
#include "formats/memory_budget.h"
#include "mesh/key_shape_error.h"

// Key shapes a scene can have: the morph addresses them by the numbers 0 .. 49.
inline constexpr int kMotionObjectCount = 50;

class MyMotionOBJ {
 public:
  bool Loaded = false;
  std::vector<std::uint16_t> Indices;
  std::vector<float> Positions;  // x, y, z per vertex
  std::uint32_t IndexLimit = 0;  // the largest index plus one, so users can check the pair fits

  // Takes the arrays and marks the record loaded.
  void Fill(std::vector<std::uint16_t> indices, std::vector<float> positions);
  // The same when the largest index plus one is known already (a large key shape is not scanned twice).
  void Fill(std::vector<std::uint16_t> indices, std::vector<float> positions, std::uint32_t index_limit);

  // Marks the record empty.
  MyMotionOBJ& Clear();
  // Reads key shape i of the scene folder for a model of model_corners
  // face corners. The file sizes give L / 2 corners and L / 12 positions (rounded down) and are judged
  // by the fit rule before anything is read; only what the morph can use is read: the model's corners
  // and the positions they name. Nothing when the key shape fits. Otherwise the reason; the record is
  // then still loaded (with empty arrays, which fit no model with corners) when both files are there
  // but do not fit, and empty when the pair is missing or unreadable. vdt_path gets the .vdt file's
  // path as built whenever the record is loaded. With a budget, what is read is charged to it first;
  // a pair that does not fit is left out (the record empty, the .idt named in the budget).
  std::optional<KeyShapeError> Load(const SceneFolder& folder, int i, std::size_t model_corners, std::string* vdt_path,
                                    formats::MemoryBudget* budget = nullptr);
  // The same from the two files' bytes; idt and vdt name them in the reason.
  std::optional<KeyShapeError> LoadBytes(std::string_view idt_bytes, std::string_view vdt_bytes, const std::string& idt,
                                         const std::string& vdt, std::size_t model_corners);
  // Whether the morph can blend this key shape into a model of model_corners face corners.
  bool Fits(std::size_t model_corners) const;
  // Releases the arrays; the record is empty afterwards.
  void Free();
};
