/*
 * Gives TinyGLTF file callbacks that keep every named file inside the model's folder and charge
 * the bytes read against one budget. Callbacks hands out four static functions with this object as
 * user_data, and each casts it back. Exists and Read check paths through os::CheckInside and
 * os::ReadFileInside, and Refuse keeps only the first reason.
 */
#include "import/gltf_files.h"

#include "platform/os/read_inside.h"

namespace gltf {

tinygltf::FsCallbacks ModelFiles::Callbacks() {
  tinygltf::FsCallbacks callbacks{};
  callbacks.FileExists = &ModelFiles::Exists;
  callbacks.ExpandFilePath = &ModelFiles::Expand;
  callbacks.ReadWholeFile = &ModelFiles::Read;
  callbacks.WriteWholeFile = &ModelFiles::Write;
  callbacks.user_data = this;
  return callbacks;
}

void ModelFiles::Refuse(const std::string& path, const char* why) {
  if (refused_.empty()) refused_ = "'" + path + "' " + why;
}

bool ModelFiles::Exists(const std::string& path, void* self) {
  auto* files = static_cast<ModelFiles*>(self);
  const os::InsideRefusal refusal = os::CheckInside(files->folder_, path);
  if (refusal == os::InsideRefusal::kOutside) files->Refuse(path, "lies outside the model's folder");
  if (refusal == os::InsideRefusal::kNotRegular) files->Refuse(path, "is not a regular file");
  // Other kinds of refusal also return false, but no reason is recorded for them.
  return refusal == os::InsideRefusal::kNone;
}

// Names are taken as they are: no home folder, no variables, no shell expansion.
std::string ModelFiles::Expand(const std::string& path, void*) { return path; }

bool ModelFiles::Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self) {
  auto* files = static_cast<ModelFiles*>(self);
  const os::InsideRead read = os::ReadFileInside(files->folder_, path, files->budget_);
  if (!read.Bytes) {
    const char* why = read.Refusal == os::InsideRefusal::kTooLarge ? "takes the model past its size limit"
                                                                    : os::InsideRefusalText(read.Refusal);
    files->Refuse(path, why);
    if (err) *err = why;
    return false;
  }
  // Each file read lowers the remaining budget, so every later file may use only what is left.
  files->budget_ -= read.Bytes->size();
  out->assign(read.Bytes->begin(), read.Bytes->end());
  return true;
}

// Reading a model never writes.
bool ModelFiles::Write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err = "writing is not allowed";
  return false;
}

}  // namespace gltf
