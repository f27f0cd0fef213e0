#pragma once
// The verbs run the viewer's code in the scene root, which finds everything from the current
// directory: this enters the root and goes back to where korvel started when the verb ends. While
// it is entered, files are read only inside it (a link out of it reads as missing).
#include <string>

#include "platform/os/path.h"
#include "platform/os/read_inside.h"

namespace cli {

class RootDirectory {
 public:
  explicit RootDirectory(const std::string& root)
      : start_(os::GetCurrentDir()),
        entered_(os::SetCurrentDir(root)),
        read_root_(entered_ ? os::GetCurrentDir() : std::string()) {}
  ~RootDirectory() {
    if (entered_) os::SetCurrentDir(start_);
  }
  RootDirectory(const RootDirectory&) = delete;
  RootDirectory& operator=(const RootDirectory&) = delete;

  bool Entered() const { return entered_; }

 private:
  std::string start_;
  bool entered_;
  os::ReadRootScope read_root_;
};

}  // namespace cli
