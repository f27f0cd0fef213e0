#pragma once
// A scene's folder, named from the start folder and the scene's number: base\dir<id>. Every path to a
// scene file is built here.
#include <string>
#include <string_view>

class SceneFolder {
 public:
  SceneFolder(std::string base_dir, int scene_id);

  // "dir<id>", the folder's name below the start folder.
  static std::string NameOf(int scene_id);
  // The scene number of a folder name: dir<number> in any letter case, no leading zero, up to
  // kMaxId; -1 for any other name.
  static int IdOf(std::string_view name);
  static constexpr int kMaxId = 99999;

  int Id() const { return id_; }
  const std::string& BaseDir() const { return base_dir_; }
  const std::string& Name() const { return name_; }
  // base_dir + "\" + name + "\" + file.
  std::string Path(const std::string& file) const;

 private:
  std::string base_dir_;
  std::string name_;
  int id_;
};
