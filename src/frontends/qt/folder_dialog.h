#pragma once
// File > Open Folder...'s dialog: a folder, or a model file (.glb, .gltf, .x) that the viewer opens as
// a start folder of its own. Qt's folder dialog shows files but takes only folders; this one takes both.
#include <QFileDialog>
#include <QString>

namespace qtfe {

class FolderOrModelDialog final : public QFileDialog {
 public:
  FolderOrModelDialog(QWidget* parent, const QString& caption, const QString& start);

  // The folder or file taken; empty while none was.
  QString Chosen() const { return chosen_; }

  void accept() override;

 private:
  QString chosen_;
};

// Runs the dialog; the path taken, or empty when cancelled.
QString ChooseFolderOrModel(QWidget* parent, const QString& caption, const QString& start);

}  // namespace qtfe
