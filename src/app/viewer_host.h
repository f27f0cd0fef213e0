#pragma once
// The viewer as the person sees it across start folders: it owns the running viewer process and
// restarts it in another start folder exactly as a new start would (the old one's UnInit, then a
// fresh viewer started there). Every front end (desktop, headless, browser) uses this one host, so
// opening a folder behaves the same in each.
#include <functional>
#include <memory>
#include <string>

#include "app/viewer.h"

class ViewerHost {
 public:
  // The platform is handed to every viewer the host makes. A viewer exists (not yet started) from
  // here on, so a front end can install its hooks on it before Start.
  explicit ViewerHost(Platform platform);
  ~ViewerHost();
  ViewerHost(const ViewerHost&) = delete;
  ViewerHost& operator=(const ViewerHost&) = delete;

  // Called with each viewer the host makes, before it starts: the front end installs its hooks on
  // its application object (error display, message boxes, shell, folder picker). Set it before
  // Start or Open; it is also run at once on the viewer that exists when it is set.
  void SetOnCreated(std::function<void(Viewer&)> on_created);
  // Called during a restart once the new folder has been entered, just before the running viewer
  // ends: the front end lets go of that viewer's windows.
  std::function<void(Viewer&)> OnReplacing;
  // Called when the viewer has been replaced by a restart (after its start-up): the front end binds
  // its widgets to the new viewer's windows. The old viewer no longer exists.
  std::function<void(Viewer&)> OnRestarted;
  // Called when a handler of the running viewer asks for a start folder; the front end calls
  // OpenPending once that handler has returned (a viewer cannot be replaced inside its own handler).
  // Without it the request waits for the next OpenPending.
  std::function<void()> OnOpenRequested;

  // Starts the viewer in the current directory. A scene folder is not a start folder: its parent is
  // entered instead, and the window says so. Each start folder is remembered in the platform's
  // recent folders file.
  void Start();

  // The running viewer (started or not).
  Viewer& Current() { return *viewer_; }
  const Viewer& Current() const { return *viewer_; }

  struct OpenResult {
    bool Opened = false;
    std::string Reason;  // why not, in English, naming the folder
  };
  // Restarts the viewer in a start folder: enters it, runs the old viewer's UnInit, and starts a new
  // viewer there; the main window's caption then names the folder. A model file (.glb, .gltf, .x)
  // is opened as the start folder made of it in the user's cache folder. A path that cannot be
  // opened changes nothing. Also starts a viewer not started yet. Must not be called from inside a
  // handler of the running viewer.
  OpenResult Open(const std::string& path);

  // A restart asked for by the running viewer, if any, is done now; nothing when none is waiting.
  // A folder that cannot be opened is explained in a message box of the running viewer.
  OpenResult OpenPending();
  bool OpenIsPending() const { return !pending_.empty(); }

 private:
  void MakeViewer();
  void StartHere();

  Platform platform_;
  std::function<void(Viewer&)> on_created_;
  std::unique_ptr<Viewer> viewer_;
  std::string pending_;
};
