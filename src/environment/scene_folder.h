#pragma once
// A scene's folder, named from the start folder and the scene's number: base\dir<id>. Every path to a
// scene file is built here.
#include <string>

class SceneFolder {
 public:
  SceneFolder(std::string base_dir, int scene_id);

  // "dir<id>", the folder's name below the start folder.
  static std::string NameOf(int scene_id);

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
