/*
 * Mirrors the logic's second form as a Qt window. The constructor makes a tab widget for the page
 * control, then one widget for each label, edit, button and string grid, placed on the widget of
 * its parent control. Typed text and clicks go back into the components at once. Sync, called
 * after events, pushes the logic's changes to the widgets: the title, captions, texts, grids, the
 * active page and visibility. Each mirror keeps the last value shown, so only changed values are
 * set again.
 */
#include "frontends/qt/editor_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/Unit2.h"
#include "app/editor_hints.h"
#include "frontends/qt/grid_mirror.h"
#include "frontends/qt/qt_text.h"

namespace qtfe {

namespace {
constexpr int kTextMarginGain = 2;  // pixels of each inner margin given to the text
}  // namespace

EditorWindow::EditorWindow(TForm2& form, Runner run) : QWidget(nullptr, Qt::Window), form_(form), run_(std::move(run)) {
  resize(form.ClientWidth, form.ClientHeight);
  // Fixed only when the form is not resizable; otherwise the client size is just the starting
  // size.
  if (!form.Resizable) setFixedSize(form.ClientWidth, form.ClientHeight);
  move(form.Left, form.Top);
  title_ = form.Caption;
  setWindowTitle(ToQString(title_));

  // The page control first: the other controls sit on its pages.
  ui::PageControl& page_control = form.PageControl1;
  pages_ = new QTabWidget(this);
  pages_->setGeometry(page_control.Left, page_control.Top, page_control.Width, page_control.Height);
  widgets_[&page_control] = pages_;
  for (ui::TabSheet* sheet : page_control.Pages) {
    auto* page = new QWidget;
    pages_->addTab(page, ToQString(sheet->Caption));
    widgets_[sheet] = page;
  }
  pages_->setCurrentIndex(page_control.ActivePageIndex);
  connect(pages_, &QTabWidget::currentChanged, this, [&page_control](int index) { page_control.ActivePageIndex = index; });

  // The page control and its sheets are already in widgets_ and are skipped here, so they are not
  // made twice.
  for (const auto& [name, component] : form.Components())
    if (auto* control = dynamic_cast<ui::Control*>(component); control && !widgets_.count(control)) Add(*control);
  setVisible(false);
}

QWidget* EditorWindow::ParentFor(const ui::Control& control) {
  // A parent with no widget yet, or no parent at all, gives the window itself. A control listed
  // before its parent therefore lands on the window.
  auto it = widgets_.find(control.Parent);
  return it == widgets_.end() ? this : it->second;
}

void EditorWindow::Add(ui::Control& control) {
  QWidget* parent = ParentFor(control);
  QWidget* widget = nullptr;
  if (auto* label = dynamic_cast<ui::Label*>(&control)) {
    auto* shown = new QLabel(parent);
    labels_.push_back({label, shown, {}});
    ShowLabel(labels_.back());
    shown->move(control.Left, control.Top);
    widget = shown;
  } else if (auto* edit = dynamic_cast<ui::Edit*>(&control)) {
    auto* line = new QLineEdit(ToQString(edit->Text), parent);
    // The fields are narrow: the text gets the room of the inner margins, and shows from its start.
    line->setTextMargins(-kTextMarginGain, 0, -kTextMarginGain, 0);
    line->setCursorPosition(0);
    line->setToolTip(ToQString(EditFieldHint(edit->Name)));
    // The handler keeps the entry's position, which is edits_.size() before the push just below.
    // Writing Shown as well as Text keeps Sync from setting the typed text back into the field.
    connect(line, &QLineEdit::textEdited, this, [this, index = edits_.size()](const QString& text) {
      MirroredEdit& e = edits_[index];
      e.Component->Text = e.Shown = text.toStdString();
    });
    edits_.push_back({edit, line, edit->Text});
    widget = line;
  } else if (auto* button = dynamic_cast<ui::Button*>(&control)) {
    auto* push = new QPushButton(ToQString(button->Caption), parent);
    connect(push, &QPushButton::clicked, this, [this, button] {
      // Enabled and OnClick are read at click time, so a button the logic disabled later does
      // nothing. The click goes through run_.
      if (button->Enabled && button->OnClick) run_([button] { button->OnClick(button); });
    });
    widget = push;
  } else if (auto* grid = dynamic_cast<ui::StringGrid*>(&control)) {
    auto* table = new GridMirror(*grid, parent);
    // Each cell says what the viewer reads from it when the pointer rests on it.
    std::string (*hint)(int, int) = grid == &form_.Grid1 ? MotionCellHint : grid == &form_.Grid2 ? SelectCellHint : nullptr;
    for (int c = 0; hint != nullptr && c < table->columnCount(); ++c)
      for (int r = 0; r < table->rowCount(); ++r)
        if (QTableWidgetItem* cell = table->item(r, c)) cell->setToolTip(ToQString(hint(c, r)));
    grids_.push_back(table);
    widget = table;
  } else {
    // Other control types get no widget and no entry in widgets_, so WidgetFor gives null for
    // them.
    return;
  }
  // Labels keep the size adjustSize gave them and take only the position set above.
  if (!dynamic_cast<ui::Label*>(&control)) widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
  widgets_[&control] = widget;
}

void EditorWindow::ShowLabel(MirroredLabel& label) {
  label.Shown = label.Component->Caption;
  label.Widget->setText(ToQString(label.Shown));
  label.Widget->adjustSize();  // labels size themselves to their caption
}

void EditorWindow::Sync() {
  if (form_.Caption != title_) {
    title_ = form_.Caption;
    setWindowTitle(ToQString(title_));
  }
  for (MirroredLabel& label : labels_)
    if (label.Component->Caption != label.Shown) ShowLabel(label);
  for (MirroredEdit& edit : edits_) {
    if (edit.Component->Text == edit.Shown) continue;
    edit.Shown = edit.Component->Text;
    edit.Widget->setText(ToQString(edit.Shown));
    edit.Widget->setCursorPosition(0);
  }
  for (GridMirror* grid : grids_) grid->Sync();
  if (pages_->currentIndex() != form_.PageControl1.ActivePageIndex)
    pages_->setCurrentIndex(form_.PageControl1.ActivePageIndex);
  // setVisible is called only when the widget's state and form_.Visible disagree.
  if (isHidden() == form_.Visible) setVisible(form_.Visible);
}

QWidget* EditorWindow::WidgetFor(const ui::Component& component) const {
  // A component that is not a control casts to null, which is never a key, so the result is null.
  auto it = widgets_.find(dynamic_cast<const ui::Control*>(&component));
  return it == widgets_.end() ? nullptr : it->second;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Closing is handed to the form's Hide, and the event is accepted so Qt hides the window. The
  // next Sync shows it again only if form_.Visible says so.
  form_.Hide();
  event->accept();
}

}  // namespace qtfe
