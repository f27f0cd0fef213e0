/*
 * Maps each live buffer and texture, keyed by address, to one GL object, and streams per-draw
 * bytes through two growing scratch buffers. Entries hold a weak pointer to their resource;
 * EntryFor calls an entry fresh when it has no object yet or its resource died, so an address
 * taken over by a new resource reloads the old object instead of serving stale contents. Sweep
 * deletes the objects of dead resources and the destructor deletes every object, so the context
 * must be current when either runs.
 */
#include "platform/gfx/opengl/resource_cache.h"

#include <algorithm>

namespace gfx::opengl {

ResourceCache::~ResourceCache() {
  for (auto& [key, entry] : buffers_) glDeleteBuffers(1, &entry.Name);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.Name);
  for (const ScratchBuffer* scratch : {&vertex_scratch_, &index_scratch_})
    if (scratch->Name != 0) glDeleteBuffers(1, &scratch->Name);
}

ResourceCache::Entry& ResourceCache::EntryFor(std::unordered_map<const void*, Entry>& map,
                                              const std::shared_ptr<const void>& owner, bool& fresh) {
  // operator[] makes an entry with Name 0 the first time an address is seen.
  Entry& entry = map[owner.get()];
  // Two live resources never share an address, so a live owner here is this resource.
  fresh = entry.Name == 0 || entry.Owner.expired();
  if (fresh) entry.Owner = owner;
  return entry;
}

GLuint ResourceCache::BufferFor(const std::shared_ptr<const Buffer>& buffer, GLenum target) {
  bool fresh = false;
  Entry& entry = EntryFor(buffers_, buffer, fresh);
  // A fresh entry left by a dead resource keeps its object name, which is reused and refilled.
  if (entry.Name == 0) glGenBuffers(1, &entry.Name);
  glBindBuffer(target, entry.Name);
  const auto size = static_cast<GLsizeiptr>(buffer->Size());
  if (fresh) {
    // A fresh entry gets new storage of the buffer's size; later revisions are written over that
    // storage with glBufferSubData.
    glBufferData(target, size, buffer->Data(), GL_DYNAMIC_DRAW);
  } else if (entry.Revision != buffer->Revision()) {
    glBufferSubData(target, 0, size, buffer->Data());
  }
  entry.Revision = buffer->Revision();
  return entry.Name;
}

GLuint ResourceCache::TextureFor(const std::shared_ptr<const Texture>& texture) {
  bool fresh = false;
  Entry& entry = EntryFor(textures_, texture, fresh);
  if (entry.Name == 0) glGenTextures(1, &entry.Name);
  glBindTexture(GL_TEXTURE_2D, entry.Name);
  // Texture contents are sent only when the entry is fresh; a live texture is not uploaded again.
  if (fresh) {
    const Image& image = texture->Level0();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#if KORVEL_GLES
    // WebGL takes no B, G, R, A order: the bytes go in as they lie and the shader swaps them back.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width, image.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width, image.Height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 image.Pixels.data());
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Repeat wrapping and a single level, so the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  return entry.Name;
}

GLuint ResourceCache::Scratch(GLenum target, const void* bytes, std::size_t size) {
  ScratchBuffer& scratch = target == GL_ELEMENT_ARRAY_BUFFER ? index_scratch_ : vertex_scratch_;
  if (scratch.Name == 0) glGenBuffers(1, &scratch.Name);
  glBindBuffer(target, scratch.Name);
  if (size > scratch.Size) {
    // Grows to at least double: with 1000 bytes held, a request of 1200 gets 2000 and a request of
    // 5000 gets 5000.
    scratch.Size = std::max(size, 2 * scratch.Size);
    glBufferData(target, static_cast<GLsizeiptr>(scratch.Size), nullptr, GL_STREAM_DRAW);
  }
  // Only the first size bytes are rewritten; the rest of the storage keeps earlier bytes.
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), bytes);
  return scratch.Name;
}

void ResourceCache::Sweep() {
  for (auto* map : {&buffers_, &textures_}) {
    for (auto it = map->begin(); it != map->end();) {
      // Entries whose resource still lives are kept, whatever their age.
      if (it->second.Owner.expired()) {
        if (map == &buffers_) {
          glDeleteBuffers(1, &it->second.Name);
        } else {
          glDeleteTextures(1, &it->second.Name);
        }
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace gfx::opengl
