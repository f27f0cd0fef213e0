// Opening a document with the desktop's handler: a handler that is missing or gives up at once is a
// failure the caller hears of; one that keeps running is taken as showing the document.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/os/shell.h"
#include "support/temp_dir.h"

namespace {

// PATH holds only the given folder while it lives.
class PathScope {
 public:
  explicit PathScope(const std::string& dir) {
    const char* old = std::getenv("PATH");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("PATH", dir.c_str(), 1);
  }
  ~PathScope() {
    if (had_)
      setenv("PATH", old_.c_str(), 1);
    else
      unsetenv("PATH");
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(ShellOpen, ReportsAMissingOrFailingHandlerAndTrustsARunningOne) {
  const struct {
    const char* handler;  // the body of a fake xdg-open; nullptr: there is none
    bool opened;
  } cases[] = {
      {nullptr, false},
      {"exit 3\n", false},  // xdg-open's answer when no program takes the type
      {"exit 0\n", true},
      {"/bin/sleep 3\n", true},  // a browser that stays in front of xdg-open
  };
  for (const auto& c : cases) {
    const test::TempDir bin;
    if (c.handler != nullptr) {
      bin.Write("xdg-open", std::string("#!/bin/sh\n") + c.handler);
      ASSERT_EQ(::chmod((bin / "xdg-open").c_str(), 0755), 0);
    }
    bin.Write("page.html", "<p>help</p>");
    const PathScope path(bin.Path());  // not the desktop's own xdg-open
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(os::ShellOpen(bin / "page.html"), c.opened) << (c.handler ? c.handler : "no handler");
    // Never longer than the grace period (and some slack for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(os::kShellOpenGraceMs + 1500));
  }
}

}  // namespace
