#include "frontends/qt/folder_dialog.h"

#include <QFileInfo>

namespace qtfe {

FolderOrModelDialog::FolderOrModelDialog(QWidget* parent, const QString& caption, const QString& start)
    : QFileDialog(parent, caption, start) {
  // Qt's own dialog: the desktop's native one may hide files in a folder chooser.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::Directory);
  setOption(QFileDialog::ShowDirsOnly, false);
  setNameFilter(QStringLiteral("Folders and models (*.glb *.gltf *.x *.GLB *.GLTF *.X)"));
}

void FolderOrModelDialog::accept() {
  const QStringList selected = selectedFiles();
  const QString path = selected.isEmpty() ? QString() : selected.first();
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    chosen_ = path;
    QDialog::accept();
    return;
  }
  QFileDialog::accept();  // a folder is taken; anything else is refused by the dialog itself
  if (result() == QDialog::Accepted) chosen_ = path;
}

QString ChooseFolderOrModel(QWidget* parent, const QString& caption, const QString& start) {
  FolderOrModelDialog dialog(parent, caption, start);
  return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : QString();
}

}  // namespace qtfe
