/*
 * Checks that session::ShortCutName and session::ParseShortCut undo each other, both over the
 * shortcuts the main window's menus carry and over a few keys outside them. The first test starts
 * a headless session on a one-scene folder to get the real menu tree; the second lists shortcuts
 * with the names they must print.
 */
#include "session/key_names.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Unit1.h"
#include "session/headless.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

// Flattens the menu tree depth first, each item before its submenu's items, so nested shortcuts
// are checked too.
void Collect(const std::vector<ui::MenuItem*>& items, std::vector<const ui::MenuItem*>& out) {
  for (const ui::MenuItem* item : items) {
    out.push_back(item);
    Collect(item->Items, out);
  }
}

// Every shortcut of the main window's menus is written as a name the script and the page read back
// as the same shortcut.
TEST(CliKeyNames, EveryMenuShortcutReadsBackFromItsName) {
  test::TempDir root;
  test::WriteScene(root, 10);
  test::CurrentDirScope cwd(root.Path());
  session::HeadlessSession session;
  session.Start();
  std::vector<const ui::MenuItem*> items;
  Collect(session.Form().MainMenu1.Items, items);
  int shortcuts = 0;
  for (const ui::MenuItem* item : items) {
    // Zero means no shortcut; it names as the empty string and is not read back.
    if (item->Shortcut == 0) continue;
    ++shortcuts;
    const std::string name = session::ShortCutName(item->Shortcut);
    EXPECT_EQ(session::ParseShortCut(name), item->Shortcut) << item->Name << " as '" << name << "'";
  }
  // Keeps an empty or unreached menu tree from passing with nothing checked.
  EXPECT_GE(shortcuts, 10);
}

TEST(CliKeyNames, NamesOfKeysBeyondTheMenus) {
  const struct {
    ui::ShortCut Shortcut;
    const char* Name;
  } cases[] = {
      {0, ""},
      {ui::key::F(12), "F12"},
      {static_cast<ui::ShortCut>(ui::CtrlKey('S') | ui::kShortCutShift), "Ctrl+Shift+S"},
      {static_cast<ui::ShortCut>(ui::kShortCutAlt | ui::key::Numpad(7)), "Alt+NUM7"},
      {static_cast<ui::ShortCut>(ui::kShortCutCtrl | ui::key::Escape), "Ctrl+ESC"},
      {static_cast<ui::ShortCut>(ui::kShortCutCtrl | '5'), "Ctrl+5"},
      {static_cast<ui::ShortCut>(ui::kShortCutCtrl | 0x7F), ""},  // a key without a name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session::ShortCutName(c.Shortcut), c.Name);
    // An empty name, for no shortcut or a key without a name, has nothing to parse back, so only
    // named cases are read back.
    if (*c.Name) {
      EXPECT_EQ(session::ParseShortCut(c.Name), c.Shortcut) << c.Name;
    }
  }
}

}  // namespace
