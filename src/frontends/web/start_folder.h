#pragma once
// A start folder the person opens in the page (picked, dropped, zipped or linked), copied into the
// page's file system file by file. The same limits hold as on the desktop: a file larger than the
// viewer reads is refused before its bytes are taken, and so is a path that would leave the folder.
// Errors name the file; a refused folder is dropped whole and the running viewer stays where it is.
#include <cstdint>
#include <string>

namespace web {

class StartFolder {
 public:
  // Whether a file of this many bytes is refused.
  static bool TooLarge(double size);
  // A fresh, empty folder to fill.
  void Begin();
  // One file at its path relative to the opened folder ("\" or "/" between folders). An error text
  // naming it, empty when it was taken.
  std::string Put(const std::string& path, const std::uint8_t* data, std::uint32_t size);
  // Every file of a zip archive, as Put takes them; the error names the archive and the file in it.
  std::string PutZip(const std::string& name, const std::uint8_t* data, std::uint32_t size);
  // Done: root is the start folder, the opened folder itself or the one folder inside it that
  // holds the scenes. An error text when an earlier file was refused or there is nothing to show.
  std::string End(std::string& root);

 private:
  std::string Refuse(std::string error);

  unsigned opened_ = 0;
  std::string folder_;
  std::string error_;  // the first refusal since Begin
  std::uint64_t total_ = 0;
};

}  // namespace web
