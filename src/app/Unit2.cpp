/*
 * TForm2 builds the environment editor window in code: LayOut places the controls, BindEvents
 * wires the handlers, and the constructor registers the components with the form. Each time the
 * window is shown, LoadAll runs. It reads env.ini into the eighteen edit fields, and motion.txt
 * and marray.txt into the two grids, for the scene folder the main window names, and then records
 * that folder in loaded_folder_. Save runs SaveAll, which refuses unless that same folder was
 * loaded whole, converts every field, checks both tables, and then stages and commits all three
 * files together. The cap buttons copy the live camera readouts into the edit fields.
 */
#include "app/Unit2.h"

#include "app/Unit1.h"
#include "app/viewer.h"
#include "platform/os/codepage.h"
#include "platform/os/ini_file.h"
#include "platform/os/path.h"
#include "platform/os/safe_write.h"
#include "platform/ui/convert.h"
#include "platform/ui/errors.h"
#include "platform/ui/string_list.h"

// Lays out and wires the controls first, then registers each of the 38 components listed.
TForm2::TForm2(Viewer& viewer) : ui::Form("Form2"), viewer_(viewer) {
  LayOut();
  BindEvents();
  for (ui::Component* c : std::initializer_list<ui::Component*>{
           &PageControl1, &TabSheet1, &TabSheet2, &CP0X, &CP0Y, &CP0Z, &CP1X, &CP1Y, &CP1Z, &CP2X, &CP2Y, &CP2Z,
           &CP3X, &CP3Y, &CP3Z, &CX, &CY, &CZ, &CAP0, &CAP1, &CAP2, &CAP3, &LX, &LY, &LZ, &Pitch, &Yaw, &Dist,
           &Cap4, &LDist, &LYaw, &LPitch, &EnvOK, &ActionList1, &SaveAll, &LoadAll, &Grid1, &Grid2})
    Register(*c);
}

void TForm2::LayOut() {
  Caption = "Form2";
  SetBounds(845, 217, 335, 405);
  ClientWidth = 335;
  ClientHeight = 405;
  PageControl1.Parent = this;
  PageControl1.SetBounds(0, 8, 321, 329);
  PageControl1.Pages = {&TabSheet1, &TabSheet2};
  TabSheet1.Caption = "Environment";
  TabSheet2.Caption = "MotionArray";
  TabSheet1.Parent = TabSheet2.Parent = &PageControl1;

  // X, Y and Z sit in the columns at 12, 57 and 102, with edit rows every 24 pixels from 23: point
  // 2's fields are at y = 23 + 48 = 71.
  ui::Label* headings[] = {&CX, &CY, &CZ};
  ui::Edit* points[4][3] = {{&CP0X, &CP0Y, &CP0Z}, {&CP1X, &CP1Y, &CP1Z}, {&CP2X, &CP2Y, &CP2Z}, {&CP3X, &CP3Y, &CP3Z}};
  ui::Button* captures[] = {&CAP0, &CAP1, &CAP2, &CAP3};
  const int columns[] = {12, 57, 102};
  for (int c = 0; c < 3; ++c) {
    headings[c]->Parent = &TabSheet1;
    headings[c]->SetBounds(columns[c], 7, 0, 0);
    // Each heading starts out showing its own name; the viewer's logic later writes the live
    // coordinates into these labels through Readouts.
    headings[c]->Caption = headings[c]->Name;
    for (int p = 0; p < 4; ++p) {
      points[p][c]->Parent = &TabSheet1;
      points[p][c]->SetBounds(columns[c], 23 + 24 * p, 40, 20);
      points[p][c]->Text = "0";
    }
  }
  for (int p = 0; p < 4; ++p) {
    captures[p]->Parent = &TabSheet1;
    captures[p]->SetBounds(144, 25 + 24 * p, 30, 17);
    captures[p]->Caption = "cap";
    // The tag is the control point's index, which the one shared CAP0Click handler reads to tell
    // the four buttons apart.
    captures[p]->Tag = p;
  }
  Grid2.Parent = &TabSheet1;
  Grid2.SetBounds(176, 24, 129, 89);
  Grid2.SetSize(6, 4);
  // Grid2 has no fixed row or column, so every cell is data, while Grid1 keeps one fixed row and
  // one fixed column.
  Grid2.FixedCols = Grid2.FixedRows = 0;
  Grid2.DefaultColWidth = Grid2.DefaultRowHeight = 20;

  ui::Label* live[] = {&LPitch, &LYaw, &LDist};
  ui::Edit* look[] = {&LX, &LY, &LZ};
  ui::Edit* camera[] = {&Pitch, &Yaw, &Dist};
  const int fields[] = {48, 104, 160};
  for (int i = 0; i < 3; ++i) {
    live[i]->Parent = look[i]->Parent = camera[i]->Parent = &TabSheet1;
    live[i]->SetBounds(fields[i], 184, 0, 0);
    live[i]->Caption = "Label1";
    look[i]->SetBounds(fields[i], 208, 49, 20);
    camera[i]->SetBounds(fields[i], 232, 49, 20);
    // These are placeholder texts; LoadAll replaces them whenever the window is shown.
    look[i]->Text = i == 0 ? "LX" : "Edit1";
    camera[i]->Text = "Edit1";
  }
  Cap4.Parent = &TabSheet1;
  Cap4.SetBounds(216, 208, 49, 17);
  Cap4.Caption = "capture";

  Grid1.Parent = &TabSheet2;
  Grid1.SetBounds(0, 0, 313, 301);
  Grid1.SetSize(12, 18);
  Grid1.FixedCols = Grid1.FixedRows = 1;
  Grid1.DefaultColWidth = 20;
  Grid1.DefaultRowHeight = 15;

  EnvOK.Parent = this;
  EnvOK.SetBounds(240, 344, 75, 25);
  EnvOK.Caption = "Save";
}

void TForm2::BindEvents() {
  auto bind = [this](void (TForm2::*handler)(ui::Component*)) { return ui::Handler(this, handler); };
  OnCreate = bind(&TForm2::FormCreate);
  OnShow = bind(&TForm2::FormShow);
  EnvOK.OnClick = bind(&TForm2::EnvOKClick);
  // All four cap buttons share CAP0Click, which tells them apart by Tag.
  for (ui::Button* cap : {&CAP0, &CAP1, &CAP2, &CAP3}) cap->OnClick = bind(&TForm2::CAP0Click);
  Cap4.OnClick = bind(&TForm2::Cap4Click);
  LoadAll.OnExecute = bind(&TForm2::LoadAllExecute);
  SaveAll.OnExecute = bind(&TForm2::SaveAllExecute);
}

// Index i here is written to key i of kEnvironmentKeys. Point p's fields sit at 3p to 3p+2, which
// CAP0Click relies on. The array's size comes from the key table, so a count mismatch fails to
// compile.
std::array<ui::Edit*, std::tuple_size_v<decltype(kEnvironmentKeys)>> TForm2::KeyFields() {
  return {&CP0X, &CP0Y, &CP0Z, &CP1X, &CP1Y, &CP1Z, &CP2X, &CP2Y, &CP2Z,
          &CP3X, &CP3Y, &CP3Z, &LX,   &LY,   &LZ,   &Pitch, &Yaw, &Dist};
}

// Paths follow BaseDir and whatever SceneFolder the last load or save set.
std::string TForm2::SceneFile(const char* file) const { return ScenePath(BaseDir, SceneFolder, file); }

// BaseDir is fixed at creation, so later changes of the current directory do not move the editor's
// files.
void TForm2::FormCreate(ui::Component*) { BaseDir = os::GetCurrentDir(); }

// Every show reloads from disk, so edits that were never saved are discarded.
void TForm2::FormShow(ui::Component*) { LoadAll.Execute(); }

void TForm2::EnvOKClick(ui::Component*) {
  SaveAll.Execute();
  // Reached only when the save went through: the main window's last status panel says what it wrote.
  viewer_.Form1->StatusBar1.Panels.back().Text = "Saved " + SceneFolder + ": env.ini, motion.txt, marray.txt";
}

void TForm2::CAP0Click(ui::Component* sender) {
  const auto* button = dynamic_cast<const ui::Button*>(sender);
  if (button == nullptr || button->Tag < 0 || button->Tag >= kSelectPoints) return;  // one per control point
  const auto fields = KeyFields();
  // Tag 2 gives first = 6, which addresses CP2X, CP2Y and CP2Z.
  const size_t first = static_cast<size_t>(button->Tag) * 3;
  fields[first]->Text = CX.Caption;
  fields[first + 1]->Text = CY.Caption;
  fields[first + 2]->Text = CZ.Caption;
}

// The texts are copied as shown and are checked as numbers only when saving.
void TForm2::Cap4Click(ui::Component*) {
  LX.Text = CX.Caption;
  LY.Text = CY.Caption;
  LZ.Text = CZ.Caption;
  Pitch.Text = LPitch.Caption;
  Yaw.Text = LYaw.Caption;
  Dist.Text = LDist.Caption;
}

void TForm2::LoadAllExecute(ui::Component*) {
  // The folder is taken fresh from the main window on each load.
  SceneFolder = viewer_.Form1->SceneFolderName();
  // Until this load ends well the window holds no scene's tables that a save could write.
  loaded_folder_.reset();
  const os::IniFile ini = OpenEnvIni(SceneFile("env.ini"));
  Caption = SceneFolder;
  const auto fields = KeyFields();
  for (size_t i = 0; i < fields.size(); ++i)
    fields[i]->Text = os::SystemToUtf8(ini.ReadString(kEnvironmentSection, kEnvironmentKeys[i].Name, "0"));

  ui::StringList motions;
  motions.LoadFromFile(SceneFile("motion.txt"), kMaxSceneTextBytes, kMotionFileLines);
  grid1_file_.Load(Grid1, motions);
  ui::StringList select;
  select.LoadFromFile(SceneFile("marray.txt"), kMaxSceneTextBytes, kSelectFileLines);
  grid2_file_.Load(Grid2, select);
  // This is set only after every read above has succeeded. If any of them throws, loaded_folder_
  // stays empty and SaveAll refuses.
  loaded_folder_ = SceneFolder;
}

// Every field is converted before anything is written, and the three files are replaced together
// through temporary files (or, in a folder that takes none, rewritten in place): a field that is not
// a number, or a failed write, leaves every file as it was. Nothing is written outside BaseDir, and
// only the tables of the scene that was loaded go back to that scene's folder.
void TForm2::SaveAllExecute(ui::Component*) {
  SceneFolder = viewer_.Form1->SceneFolderName();
  // If the main window now names another folder, or the last load failed, this throws before
  // anything is read or written.
  if (loaded_folder_ != SceneFolder)
    throw ui::NotLoadedError(os::SystemToUtf8(os::NativePath(BaseDir + "\\" + SceneFolder)));
  std::vector<std::pair<std::string, std::string>> values;
  const auto fields = KeyFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& text = fields[i]->Text;
    const std::optional<double> value = ui::TryStrToFloat(text);
    if (!value) throw ui::Error(ui::NotFloatError(text).what(), FieldReason(fields[i]->Name, text));
    // The value written is FloatToStr of the parsed number, not the text exactly as typed.
    values.emplace_back(kEnvironmentKeys[i].Name, ui::FloatToStr(*value));
  }
  // The table check runs before any file is staged, so a bad cell aborts the save with nothing
  // written.
  CheckTables();
  // The three files are staged first and put in place together: a failure at any step leaves all
  // three as they were.
  constexpr os::WriteFallback kInPlace = os::WriteFallback::kInPlace;
  const os::IniFile ini(SceneFile("env.ini"), kMaxSceneTextBytes);
  // An empty result means the new env.ini text could not be made; it is reported as an ini write
  // error.
  const std::optional<std::string> env = ini.WithStrings(kEnvironmentSection, values);
  const std::string motion_path = SceneFile("motion.txt"), select_path = SceneFile("marray.txt");
  os::StagedWrites writes(BaseDir);
  if (!env || !writes.Stage(ini.FileName(), *env, kInPlace)) throw ui::IniWriteError(os::DisplayPath(ini.FileName()));
  const std::pair<const std::string*, std::string> tables[] = {{&motion_path, grid1_file_.Lines(Grid1).Text()},
                                                               {&select_path, grid2_file_.Lines(Grid2).Text()}};
  for (const auto& [path, bytes] : tables)
    if (!writes.Stage(*path, bytes, kInPlace)) throw ui::FileCreateError(os::DisplayPath(*path));
  // Failed() names the file that could not be put in place: env.ini gets the ini error, and either
  // table gets the file-create error.
  if (!writes.Commit()) {
    if (writes.Failed() == ini.FileName()) throw ui::IniWriteError(os::DisplayPath(ini.FileName()));
    throw ui::FileCreateError(os::DisplayPath(writes.Failed()));
  }
}
