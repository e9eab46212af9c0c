/*
 * Handles the export and image-tool commands of the main window, reaching the window, workspace,
 * tree, preferences and file chooser through the Parts held in parts_. Each handler except
 * TestMenuItemClick returns at once while parts_.busy() is true. The spreadsheet export checks for
 * data and a valid bin count, asks for a file, writes with the chosen metric mask, and then passes
 * both output files to a DocumentOpenings owned by this object. The bitmap save, blur and
 * composite commands act on the workspace's markable image or the tree's folder.
 */
#include "ExportCommands.h"

#include <QApplication>
#include <QMainWindow>
#include <array>
#include <cstdint>

#include "AppPaths.h"
#include "Composite.h"
#include "DocumentOpenings.h"
#include "EventLog.h"
#include "FieldOfViewView.h"
#include "ImageBrowser.h"
#include "MessageBox.h"
#include "MetricHistogram.h"
#include "PreferencesForm.h"
#include "ScopedTrace.h"
#include "ScoringWorkspace.h"
#include "SpreadsheetExport.h"

namespace {

// Traces carry the main form's prefix, so they read like its own handlers.
const std::string kForm = "TMainApplicationForm::";
constexpr const char* kSpreadsheet = "Save as Spreadsheet";

}  // namespace

// Parented to the window, so it is deleted with it; the openings object is parented to this in
// turn.
ExportCommands::ExportCommands(const Parts& parts)
    : QObject(parts.window),
      parts_(parts),
      compositeBlurRounds_(kCompositeBlurRounds),
      openings_(new DocumentOpenings(this)) {}

void ExportCommands::SaveAsSpreadsheetMenuItemClick() {
  if (parts_.busy()) return;
  ScopedTrace trace(kForm + "SaveAsSpreadsheetMenuItemClick");
  ScoringWorkspace& workspace = *parts_.workspace;
  if (workspace.Image() == nullptr) {
    ShowErrorBox("Unable to export data. No data exists.\nPlease select an image or image set.",
                 kSpreadsheet);
    trace.SetResult("NO DATA");
    return;
  }

  TPreferencesForm* preferences = parts_.preferences();
  // Missing preferences are logged, and the export goes on with "100" bins and every metric.
  if (preferences == nullptr) LogMessage("ERROR : TPreferencesForm is undefined!!!");
  const std::string bucketText =
      preferences != nullptr ? preferences->BucketCountText().toStdString() : "100";
  const std::uint16_t buckets = HistogramBucketCount(bucketText);
  // A bin count below the minimum stops before any file dialog, with the parse error in the log.
  if (buckets < kMinHistogramBuckets) {
    LogMessage("ERROR : " + HistogramBucketCountError(bucketText));
    ShowErrorBox("Number of bins in histogram\nmust be greater than 1.", "Preferences");
    trace.SetResult("BIN COUNT");
    return;
  }

  std::optional<std::string> chosen;
  {
    LogMessage("entering TSaveDialog::Execute()...");
    // With no spreadsheet chooser set, chosen stays empty and the export ends as ABORTED.
    if (parts_.chooser->spreadsheet)
      chosen = parts_.chooser->spreadsheet(parts_.window, parts_.tree->Folder());
    LogMessage("exiting  TSaveDialog::Execute(" + chosen.value_or("") + ")...");
  }
  if (!chosen || chosen->empty()) {
    trace.SetResult("ABORTED");
    return;
  }

  const std::uint32_t mask = preferences != nullptr ? preferences->MetricMask() : 0xFFFFFFFFu;
  std::array<bool, 18> metrics{};
  // Bit k of the mask turns metric k on; for example, mask 0b101 exports metrics 0 and 2.
  for (int k = 0; k < 18; ++k) metrics[k] = (mask >> k) & 1u;
  std::string why;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string word = WriteSpreadsheet(workspace.DataSet(), *chosen, metrics, buckets, &why);
  QApplication::restoreOverrideCursor();
  // A non-empty word means failure and becomes the trace result; the "ERROR CREATING" prefix picks
  // the create message over the write message.
  if (!word.empty()) {
    // The box says which file and why ("... : Permission denied").
    const bool created = word.rfind("ERROR CREATING", 0) == 0;
    ShowErrorBox((created ? "Unable to create file!\n" : "Unable to write file!\n") + why,
                 parts_.window->windowTitle().toStdString());
    trace.SetResult(word);
    return;
  }

  // The histogram file opens a second after the raw data, while the window
  // goes on answering (and a second export within that second opens its
  // own files as well).
  const SpreadsheetFiles files = SpreadsheetFileNames(*chosen);
  openings_->Open({files.rawData, files.histogram});
}

void ExportCommands::SaveBMPClick() {
  // Nothing happens without a file name or a markable image.
  if (parts_.busy() || parts_.fileName->empty()) return;
  BitmapImageClass* image = parts_.workspace->MarkableImage();
  if (image == nullptr) return;
  std::optional<std::string> chosen;
  if (parts_.chooser->bitmap) chosen = parts_.chooser->bitmap(parts_.window, parts_.tree->Folder());
  if (!chosen || chosen->empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  image->SaveToFile(*chosen);
  QApplication::restoreOverrideCursor();
}

void ExportCommands::Blur3x3MenuItemClick() {
  if (parts_.busy()) return;
  if (BitmapImageClass* image = parts_.workspace->MarkableImage()) image->Blur3x3();
}

void ExportCommands::BuildCompositeMenuItemClick() {
  if (parts_.busy()) return;
  const std::string folder = parts_.tree->Folder();
  if (folder.empty()) return;
  std::vector<std::string> names;
  // Only the file names are passed, together with their folder.
  for (const std::string& path : parts_.tree->ImagePaths()) names.push_back(FileNameOf(path));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CompositeResult result = BuildComposite(folder, names, compositeBlurRounds_);
  // The composite is shown only when one was built.
  if (result.composite) parts_.fieldOfView->ShowImage(*result.composite);
  QApplication::restoreOverrideCursor();
}

void ExportCommands::TestMenuItemClick() {
  // The outer size: the frame's margins come off the client area.
  QMainWindow* window = parts_.window;
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  // For example, a 16×39 frame gives a 1264×921 client area, so the outer window is 1280×960.
  window->resize(1280 - frame.width(), 960 - frame.height());
}
