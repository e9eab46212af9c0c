#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// One question of a file dialog: the parent window and the folder the
// dialog starts in (the folder of the data set on view; empty for the
// dialog's own choice). The answer is the chosen path, or nothing when the
// user cancels.
using PathQuestion =
    std::function<std::optional<std::string>(QWidget* parent, const std::string& startFolder)>;

// How the window asks the user for an image file or a folder. Tests put
// scripted answers in place of the dialogs.
struct PathChooser {
  PathQuestion file;
  PathQuestion folder;
  // The names to save under: the spreadsheet's and the exported bitmap's.
  // An empty one answers as a cancelled dialog.
  PathQuestion spreadsheet;
  PathQuestion bitmap;
};

// The file dialog "Load Image from File" (first "All images", then BMP,
// JPEG with ".jpg" and ".jpeg", PNG, TIFF with ".tif" and ".tiff"; default
// extension "bmp") and the folder chooser "Load Folder of Images"; the save
// dialogs "Save as Spreadsheet" (tab-delimited text as ".xls" or ".txt",
// default extension "xls") and "Save Image As BMP" (default extension
// "bmp"), both asking before they replace a file. Each starts in the folder
// it is given.
PathChooser DialogPathChooser();

// The name filters of "Load Image from File", "All images" first.
QStringList ImageFileFilters();
