/*
 * Writes one scene folder, dir<Id> under root, in a fixed order: the textures, model.x, then each
 * key shape's .x, .idt and .vdt, then bg.x, env.ini, motion.txt and marray.txt. The first failed
 * write or export stops the rest and returns false, with error as that step set it, so files
 * written before the failure stay in place.
 */
#include "authoring/scene_files.h"

#include "authoring/key_shape_bytes.h"
#include "authoring/output_files.h"
#include "formats/xfile/xfile_writer.h"

namespace authoring {

bool WriteSceneFiles(const std::string& root, const SceneFiles& files, std::string* error) {
  const std::string folder = "dir" + std::to_string(files.Id);
  const std::string dir = root + "/" + folder + "/";
  for (const NamedFile& file : files.Textures)
    if (!WriteOutputFile(root, dir + file.Name, file.Bytes, error)) return false;
  if (!WriteOutputFile(root, dir + "model.x", xfile::WriteTextXFile(files.Model), error)) return false;
  for (size_t i = 0; i < files.KeyShapes.size(); ++i) {
    // From the text as written, so that the files hold exactly what the viewer reads back from it.
    const std::string name = dir + std::to_string(i), text = xfile::WriteTextXFile(files.KeyShapes[i]);
    if (!WriteOutputFile(root, name + ".x", text, error)) return false;
    // When the text does not read back as a mesh, why keeps its default; otherwise
    // KeyShapeFileBytes may set its own reason.
    const xfile::XFileResult read = xfile::ReadXFile(text);
    std::string why = "it cannot be read back";
    const auto bytes = std::holds_alternative<xfile::XMesh>(read) ? KeyShapeFileBytes(std::get<xfile::XMesh>(read), &why) : std::nullopt;
    if (!bytes) {
      if (error) *error = folder + ": key shape " + std::to_string(i) + " cannot be exported (" + why + ")";
      return false;
    }
    // Key shape i gives i.x, i.idt and i.vdt, so shape 2 writes 2.x, 2.idt and 2.vdt.
    if (!WriteOutputFile(root, name + ".idt", bytes->Indices, error) || !WriteOutputFile(root, name + ".vdt", bytes->Positions, error))
      return false;
  }
  return WriteOutputFile(root, dir + "bg.x", xfile::WriteTextXFile(files.Background), error) &&
         WriteOutputFile(root, dir + "env.ini", files.Environment, error) &&
         WriteOutputFile(root, dir + "motion.txt", files.Motions, error) && WriteOutputFile(root, dir + "marray.txt", files.Select, error);
}

}  // namespace authoring
