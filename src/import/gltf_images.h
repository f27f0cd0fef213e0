#pragma once
// The images of a glTF file as the viewer will read them: the encoded bytes, checked to decode.
#include <optional>
#include <string>

#include "import/gltf_model.h"

namespace tinygltf {
class Model;
struct Image;
}

namespace gltf {

// The loader's image callback: keeps the bytes of images that come from files or data URIs as they
// are, undecoded. Images inside buffer views are taken from the view later, after it is checked.
bool KeepImageBytes(tinygltf::Image* image, int index, std::string* error, std::string* warning, int width,
                    int height, const unsigned char* bytes, int size, void* user);

// Image `index` of the model: PNG or JPEG that the viewer's texture loader decodes. Nothing, with
// error set, when it is missing (a file that was not found), of another format or damaged.
std::optional<EncodedImage> ImageBytes(const tinygltf::Model& model, int index, std::string* error);

}  // namespace gltf
