#pragma once
// How deep a JSON text nests, found without parsing it: the glTF loader's JSON parser recurses, and
// a file nested thousands deep would exhaust the stack before any other check is reached.
#include <cstddef>
#include <string_view>

namespace gltf {

// The deepest nesting of arrays and objects in the text (strings and their escapes skipped); stops
// counting once past limit.
std::size_t JsonNestingDepth(std::string_view json, std::size_t limit);

// The JSON chunk of a binary glTF (.glb) file: empty when the header does not describe one inside
// the bytes.
std::string_view GlbJsonChunk(std::string_view glb);

}  // namespace gltf
