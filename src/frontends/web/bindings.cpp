// The page's JavaScript reaches the viewer through these functions (ccall / cwrap). Texts go in and
// out as UTF-8; a returned text stays valid until the next call of the same function.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "demo/demo_content.h"
#include "frontends/web/start_folder.h"
#include "frontends/web/web_session.h"

namespace {

web::WebSession& Session() {
  static web::WebSession session;
  return session;
}

web::StartFolder& Folder() {
  static web::StartFolder folder;
  return folder;
}

std::string g_picture;

const char* Keep(std::string& slot, std::string text) {
  slot = std::move(text);
  return slot.c_str();
}

}  // namespace

extern "C" {

// Writes the demo's first scene into dir and starts the viewer there; korvel_demo_rest then writes
// the other scenes, after the first frame is shown. An error text, empty on success.
// Starts the viewer on a demo the page wrote into dir itself, from the packs made at build time.
EMSCRIPTEN_KEEPALIVE const char* korvel_start_written_demo(const char* dir) {
  static std::string slot;
  if (!Session().Start(dir)) return Keep(slot, std::string("cannot enter ") + dir);
  return Keep(slot, "");
}
EMSCRIPTEN_KEEPALIVE const char* korvel_start_demo(const char* dir) {
  static std::string slot;
  std::string error;
  if (!demo::WriteDemoStart(dir, &error)) return Keep(slot, "the demo could not be written: " + error);
  return korvel_start_written_demo(dir);
}
EMSCRIPTEN_KEEPALIVE const char* korvel_demo_rest(const char* dir) {
  static std::string slot;
  std::string error;
  if (!demo::WriteDemoRest(dir, &error)) return Keep(slot, "the demo could not be written: " + error);
  return Keep(slot, "");
}
// The demo's later scenes are in place (written by korvel_demo_rest or unpacked by the page): the
// Scenes menu lists them.
EMSCRIPTEN_KEEPALIVE void korvel_scene_folders_changed() { Session().SceneFoldersChanged(); }

// A new start folder, file by file: begin, put each file (its relative path's bytes and its bytes),
// then end, which restarts the viewer there. Each returns an error text naming the file, empty when
// all is well; a refused folder leaves the viewer running where it was.
EMSCRIPTEN_KEEPALIVE void korvel_open_begin() { Folder().Begin(); }
EMSCRIPTEN_KEEPALIVE const char* korvel_open_file(const char* path, std::uint32_t path_size, const std::uint8_t* data,
                                                  std::uint32_t size) {
  static std::string slot;
  return Keep(slot, Folder().Put(std::string(path, path_size), data, size));
}
EMSCRIPTEN_KEEPALIVE const char* korvel_open_zip(const char* name, const std::uint8_t* data, std::uint32_t size) {
  static std::string slot;
  return Keep(slot, Folder().PutZip(name, data, size));
}
EMSCRIPTEN_KEEPALIVE const char* korvel_open_end() {
  static std::string slot;
  std::string root;
  std::string error = Folder().End(root);
  if (error.empty()) error = Session().Open(root);
  return Keep(slot, error);
}
// Whether a file of this size is refused before its bytes are read.
EMSCRIPTEN_KEEPALIVE int korvel_file_too_large(double size) { return web::StartFolder::TooLarge(size) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void korvel_live_pass(std::uint32_t elapsed_ms) { Session().LivePass(elapsed_ms); }
EMSCRIPTEN_KEEPALIVE const char* korvel_command(const char* lines) {
  static std::string slot;
  return Keep(slot, Session().Command(lines));
}
EMSCRIPTEN_KEEPALIVE const char* korvel_run(const char* script) {
  static std::string slot;
  return Keep(slot, Session().Run(script));
}
EMSCRIPTEN_KEEPALIVE const char* korvel_state() {
  static std::string slot;
  return Keep(slot, Session().State());
}
EMSCRIPTEN_KEEPALIVE const char* korvel_menus() {
  static std::string slot;
  return Keep(slot, Session().Menus());
}
EMSCRIPTEN_KEEPALIVE const char* korvel_messages() {
  static std::string slot;
  return Keep(slot, Session().TakeMessages());
}
// The last frame as PNG: korvel_picture makes it and gives the bytes' address, korvel_picture_size
// their number.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* korvel_picture() {
  g_picture = Session().Picture();
  return reinterpret_cast<const std::uint8_t*>(g_picture.data());
}
EMSCRIPTEN_KEEPALIVE std::uint32_t korvel_picture_size() { return static_cast<std::uint32_t>(g_picture.size()); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* korvel_rgba() { return Session().Rgba().data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t korvel_pictures() { return Session().Pictures(); }
// The devices the viewer may take from its next start: "reference", "webgl-cpu", "webgl-gpu", else the
// graded set-up.
EMSCRIPTEN_KEEPALIVE void korvel_set_device(const char* name) { Session().SetDeviceChoice(web::ParseDeviceChoice(name)); }
EMSCRIPTEN_KEEPALIVE const char* korvel_device() {
  static std::string slot;
  return Keep(slot, Session().Device());
}
EMSCRIPTEN_KEEPALIVE int korvel_draws_on_canvas() { return Session().DrawsOnCanvas() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int korvel_running() { return Session().Running() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void korvel_stop() { Session().Stop(); }
EMSCRIPTEN_KEEPALIVE const char* korvel_root() { return Session().Root().c_str(); }

// The environment editor's window: its layout once, then what the person types and clicks, texts
// as typed (the script's edit and cell lines would trim them and end them at "#").
EMSCRIPTEN_KEEPALIVE const char* korvel_editor_layout() {
  static std::string slot;
  return Keep(slot, Session().EditorLayout());
}
EMSCRIPTEN_KEEPALIVE int korvel_edit(const char* name, const char* text) { return Session().EditText(name, text) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int korvel_cell(const char* grid, int col, int row, const char* text) {
  return Session().EditCell(grid, col, row, text) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int korvel_click(const char* name) { return Session().ClickButton(name) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void korvel_hide_editor() { Session().HideEditor(); }

}  // extern "C"

int main() { return 0; }
