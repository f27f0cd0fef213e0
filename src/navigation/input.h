#pragma once
// The main window's mouse, wheel and key handlers: orbit, pan and zoom the camera, grab control points,
// choose scenes.
#include "platform/ui/keys.h"

struct ViewerContext;

void Panel1MouseDown(ViewerContext& context);
void Panel1MouseMove(ViewerContext& context, ui::ShiftState shift, int x, int y);
void Panel1MouseUp(ViewerContext& context);
void FormMouseWheelDown(ViewerContext& context);
void FormMouseWheelUp(ViewerContext& context);
void FormKeyUp(ViewerContext& context, ui::KeyCode key);
// Loads scene index of group, as its key does: the group, index and scene number are stored first.
void SelectScene(ViewerContext& context, int group, int index);
