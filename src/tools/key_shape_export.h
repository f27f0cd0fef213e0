#pragma once
// The key-shape export: every numbered model 0.x .. 99.x of the current scene folder
// exported as a key shape.
#include <string>
#include <vector>

inline constexpr int kKeyShapeModels = 100;

// Exports the key shapes of folder dir<scene_id> below base_dir, writing nothing outside base_dir,
// and returns one line per model that loaded: "X No.%d[%d/%d]" (number, indices, vertices) when both
// files were written, else the number and why not. A model file that exists but does not load gets no
// line; when unreadable is given, it receives "<i>.x: " and the loader's reason for each such file.
// The models are read and their files made from them in memory; no device is involved.
std::vector<std::string> ExportKeyShapes(const std::string& base_dir, int scene_id,
                                         std::vector<std::string>* unreadable = nullptr);
