/*
 * Serializes the editor form into one JSON object holding its caption, place and client size, then
 * a Controls array with one object per control. EditorLayout orders that array so the page control
 * and its sheets come before everything else. WriteControl finds each control's kind by trying
 * casts and adds the fields of that kind. Grids go to WriteGrid, which adds hint texts only for
 * the form's two known grids.
 */
#include "frontends/web/editor_layout.h"

#include "app/Unit2.h"
#include "app/editor_hints.h"
#include "session/json_writer.h"

namespace web {

namespace {

void WriteGrid(session::JsonWriter& w, const TForm2& form, const ui::StringGrid& grid) {
  w.Key("ColCount").Int(grid.ColCount());
  w.Key("RowCount").Int(grid.RowCount());
  w.Key("FixedCols").Int(grid.FixedCols);
  w.Key("FixedRows").Int(grid.FixedRows);
  w.Key("ColWidth").Int(grid.DefaultColWidth);
  w.Key("RowHeight").Int(grid.DefaultRowHeight);
  // The hint function is chosen by the grid's address, not its name: Grid1 gets motion hints,
  // Grid2 select hints, and any other grid gets no Hints key.
  std::string (*hint)(int, int) = &grid == &form.Grid1 ? MotionCellHint : &grid == &form.Grid2 ? SelectCellHint : nullptr;
  if (hint == nullptr) return;
  // Hints[column][row], as the state JSON gives the cells.
  w.Key("Hints").BeginArray();
  // Columns are outer and rows inner, so a 3-column, 2-row grid writes three arrays of two strings
  // each.
  for (int c = 0; c < grid.ColCount(); ++c) {
    w.BeginArray();
    for (int r = 0; r < grid.RowCount(); ++r) w.String(hint(c, r));
    w.EndArray();
  }
  w.EndArray();
}

void WriteControl(session::JsonWriter& w, const TForm2& form, const ui::Control& control) {
  w.BeginObject();
  w.Key("Name").String(control.Name);
  // A control with no parent, or placed straight on the form, writes an empty Parent rather than
  // the form's name.
  w.Key("Parent").String(control.Parent != nullptr && control.Parent != &form ? control.Parent->Name : "");
  w.Key("Left").Int(control.Left);
  w.Key("Top").Int(control.Top);
  w.Key("Width").Int(control.Width);
  w.Key("Height").Int(control.Height);
  // The casts are tried in this order and the first match decides; a control matching none still
  // gets its name and box, with Kind Control.
  if (const auto* label = dynamic_cast<const ui::Label*>(&control)) {
    w.Key("Kind").String("Label");
    w.Key("Caption").String(label->Caption);
  } else if (const auto* edit = dynamic_cast<const ui::Edit*>(&control)) {
    w.Key("Kind").String("Edit");
    w.Key("Text").String(edit->Text);
    w.Key("Hint").String(EditFieldHint(edit->Name));
  } else if (const auto* button = dynamic_cast<const ui::Button*>(&control)) {
    w.Key("Kind").String("Button");
    w.Key("Caption").String(button->Caption);
    w.Key("Tag").Int(button->Tag);
  } else if (const auto* grid = dynamic_cast<const ui::StringGrid*>(&control)) {
    w.Key("Kind").String("StringGrid");
    WriteGrid(w, form, *grid);
  } else if (const auto* sheet = dynamic_cast<const ui::TabSheet*>(&control)) {
    w.Key("Kind").String("TabSheet");
    w.Key("Caption").String(sheet->Caption);
  } else if (const auto* pages = dynamic_cast<const ui::PageControl*>(&control)) {
    w.Key("Kind").String("PageControl");
    w.Key("ActivePageIndex").Int(pages->ActivePageIndex);
    w.Key("Pages").BeginArray();
    for (const ui::TabSheet* page : pages->Pages) w.String(page->Name);
    w.EndArray();
  } else {
    w.Key("Kind").String("Control");
  }
  w.EndObject();
}

}  // namespace

std::string EditorLayout(const TForm2& form) {
  session::JsonWriter w;
  w.BeginObject();
  w.Key("Caption").String(form.Caption);
  w.Key("Left").Int(form.Left);
  w.Key("Top").Int(form.Top);
  w.Key("ClientWidth").Int(form.ClientWidth);
  w.Key("ClientHeight").Int(form.ClientHeight);
  // Parents before the controls they hold: the page control, its sheets, then the rest.
  w.Key("Controls").BeginArray();
  WriteControl(w, form, form.PageControl1);
  for (const ui::TabSheet* sheet : form.PageControl1.Pages) WriteControl(w, form, *sheet);
  // Controls already written are skipped, the page control by address and every tab sheet by type,
  // so each appears once as long as Components lists it once.
  for (const auto& [name, component] : form.Components()) {
    const auto* control = dynamic_cast<const ui::Control*>(component);
    if (control == nullptr || control == &form.PageControl1 || dynamic_cast<const ui::TabSheet*>(control)) continue;
    WriteControl(w, form, *control);
  }
  w.EndArray();
  w.EndObject();
  return w.Text();
}

}  // namespace web
