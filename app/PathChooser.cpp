/*
 * Builds the real file and folder dialogs behind a PathChooser, plus the image name filters they
 * share. Each question opens a fresh modal QFileDialog that StartIn places in the given folder,
 * and Chosen turns the dialog's outcome into an optional path, which is empty on cancel. Paths
 * pass between std::string and QString through QFile's local 8-bit encoding in both directions.
 */
#include "PathChooser.h"

#include <QFile>
#include <QFileDialog>

namespace {

// The extensions the image loader reads, each written as "*.ext *.EXT".
QString Patterns(std::initializer_list<const char*> extensions) {
  // All lower-case patterns come before all upper-case ones, so {"jpg", "jpeg"} gives "*.jpg
  // *.jpeg *.JPG *.JPEG".
  QStringList patterns;
  for (const char* e : extensions) patterns << QString("*.") + e;
  for (const char* e : extensions) patterns << QString("*.") + QString(e).toUpper();
  return patterns.join(' ');
}

// The dialog in the folder it is to start in, when there is one.
void StartIn(QFileDialog& dialog, const std::string& folder) {
  if (!folder.empty()) dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
}

std::optional<std::string> Chosen(QFileDialog& dialog) {
  // A cancelled dialog and one accepted with no selection both give nothing. Otherwise the result
  // is the first selected path, encoded back the same way StartIn decodes it.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

// A save dialog that asks before replacing an existing file.
std::optional<std::string> SaveName(QWidget* parent, const std::string& folder,
                                    const QString& title, const QStringList& filters,
                                    const QString& extension) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // A name typed without an extension gets this one appended.
  dialog.setDefaultSuffix(extension);
  StartIn(dialog, folder);
  return Chosen(dialog);
}

}  // namespace

QStringList ImageFileFilters() {
  return {"All images (" + Patterns({"bmp", "jpg", "jpeg", "png", "tif", "tiff"}) + ")",
          "BMP (" + Patterns({"bmp"}) + ")", "JPEG (" + Patterns({"jpg", "jpeg"}) + ")",
          "PNG (" + Patterns({"png"}) + ")", "TIFF (" + Patterns({"tif", "tiff"}) + ")"};
}

PathChooser DialogPathChooser() {
  PathChooser chooser;
  chooser.file = [](QWidget* parent, const std::string& folder) {
    QFileDialog dialog(parent, "Load Image from File");
    // ExistingFile lets the dialog accept only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(ImageFileFilters());
    dialog.setDefaultSuffix("bmp");
    StartIn(dialog, folder);
    return Chosen(dialog);
  };
  chooser.folder = [](QWidget* parent, const std::string& folder) {
    QFileDialog dialog(parent, "Load Folder of Images");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    StartIn(dialog, folder);
    return Chosen(dialog);
  };
  chooser.spreadsheet = [](QWidget* parent, const std::string& folder) {
    return SaveName(parent, folder, "Save as Spreadsheet",
                    {"Tab Delimited Text (*.xls)", "Tab Delimited Text (*.txt)"}, "xls");
  };
  chooser.bitmap = [](QWidget* parent, const std::string& folder) {
    return SaveName(parent, folder, "Save Image As BMP", {"Bitmaps (*.bmp)"}, "bmp");
  };
  return chooser;
}
