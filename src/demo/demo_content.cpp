#include "demo/demo_content.h"

#include <vector>

#include "authoring/output_files.h"
#include "authoring/sys_folder.h"
#include "demo/help_page.h"
#include "demo/scene_writer.h"

namespace demo {

namespace {

std::vector<SceneSetup> DemoScenes() {
  std::vector<SceneSetup> scenes(4);
  scenes[0].Id = 10;
  scenes[0].Creature = MomoDesign();
  scenes[0].MakeBackdrop = MeadowBackdrop;
  scenes[1].Id = 20;
  scenes[1].Creature = DripDesign();
  scenes[1].MakeBackdrop = PlayroomBackdrop;
  scenes[1].Tempo = 1.15f;
  scenes[2].Id = 30;
  scenes[2].Creature = StellaDesign();
  scenes[2].MakeBackdrop = StarryBackdrop;
  scenes[2].Tempo = 0.9f;
  // The second scene of group 1, reached with keypad 1; its motion labels are Japanese.
  scenes[3].Id = 11;
  scenes[3].Creature = BooDesign();
  scenes[3].MakeBackdrop = DuskBackdrop;
  scenes[3].JapaneseLabels = true;
  return scenes;
}

// The first scene (first: true) or the others.
bool WriteDemoScenes(const std::string& dir, bool first, std::string* error) {
  const std::vector<SceneSetup> scenes = DemoScenes();
  for (std::size_t i = first ? 0 : 1; i < (first ? 1 : scenes.size()); ++i)
    if (!WriteScene(dir, scenes[i], error)) return false;
  return true;
}

}  // namespace

bool WriteDemoStart(const std::string& dir, std::string* error) {
  return authoring::CreateOutputRoot(dir, error) && authoring::WriteSysFolder(dir, error) && WriteDemoScenes(dir, true, error) &&
         authoring::WriteOutputFile(dir, dir + "/develop.txt", "", error) && authoring::WriteOutputFile(dir, dir + "/help.html", HelpPageHtml(), error);
}

bool WriteDemoRest(const std::string& dir, std::string* error) { return WriteDemoScenes(dir, false, error); }

bool WriteDemoContent(const std::string& dir, std::string* error) {
  return WriteDemoStart(dir, error) && WriteDemoRest(dir, error);
}

}  // namespace demo
