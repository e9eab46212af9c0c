// strandex-cli summary and export: what a data set holds.
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "AppPaths.h"
#include "CliSupport.h"
#include "CometMetrics.h"
#include "Commands.h"
#include "DataSets.h"
#include "ImagePaths.h"
#include "IniFile.h"
#include "MetricHistogram.h"
#include "ShellExecute.h"
#include "SpreadsheetExport.h"
#include "SystemInfo.h"

namespace {

const char* const kSummaryHelp =
    "usage: strandex-cli summary PATH\n"
    "\n"
    "The comets of an image's data set, or of every image of a folder:\n"
    "their number, the rotation the images were scored at, and each\n"
    "metric's minimum, mean, standard deviation and maximum.\n";

const char* const kExportHelp =
    "usage: strandex-cli export PATH --out NAME.xls [--metrics LIST] [--bins N] [--open]\n"
    "\n"
    "Writes NAME(raw data).xls (one row per comet) and NAME(histogram).xls\n"
    "(one histogram per metric), tab-delimited for any spreadsheet.\n"
    "  --metrics  metric numbers 0-17 or names, comma-separated (default:\n"
    "             the preferences' choice, all of them unless changed)\n"
    "  --bins N   histogram bins (default: the preferences' count, 100)\n"
    "  --open     open both files with the desktop's default application\n";

// Metric numbers or names, comma-separated.
bool ParseMetrics(const std::string& list, std::array<bool, 18>& chosen, std::string& error) {
  // Every call starts from no metric chosen, so only the listed ones end up set. For " 3, Tail
  // Moment" the spaces are trimmed, "3" sets entry 3 by number, and "Tail Moment" sets entry 16 by
  // its place in kMetricNames.
  chosen.fill(false);
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (auto number = ParseNumber(item, 0, 17)) {
      chosen[static_cast<std::size_t>(*number)] = true;
      continue;
    }
    bool found = false;
    // A name must match a kMetricNames entry exactly, case and inner spacing included. The first
    // item that is neither a number in 0-17 nor a name stops parsing with the error.
    for (int k = 0; k < kMetricCount; ++k)
      if (item == kMetricNames[k]) chosen[k] = found = true;
    if (!found) {
      error = "unknown metric \"" + item + "\"";
      return false;
    }
  }
  return true;
}

// 0 reads as "none"; any other value, such as 90, reads as "90 degrees counter-clockwise".
std::string TurnText(int degrees) {
  return degrees == 0 ? "none" : std::to_string(degrees) + " degrees counter-clockwise";
}

// The turn an image's data set records, or for a folder those of its
// scored images ("90 degrees counter-clockwise (3 images), none (1 image)").
std::string RotationText(const std::string& path, const WellRecord& well) {
  std::error_code ec;
  // A file, or a path whose type cannot be read, uses the rotation already loaded with its data
  // set.
  if (!std::filesystem::is_directory(path, ec)) return TurnText(well.Rotation);
  std::map<int, int> images;
  // Images without a data set file, or whose data set fails to load, are left out of the tally
  // keyed by rotation.
  for (const std::string& image : ListFolderImages(path)) {
    WellRecord scored;
    if (FileExists(DataSetPathOf(image)) && LoadImageDataSet(image, scored))
      ++images[scored.Rotation];
  }
  if (images.empty()) return "none";
  // One rotation shared by all scored images prints without a count. Several print in ascending
  // order of degrees, so {0:1, 90:3} gives "none (1 image), 90 degrees counter-clockwise (3
  // images)".
  if (images.size() == 1) return TurnText(images.begin()->first);
  std::string text;
  for (const auto& [degrees, count] : images)
    text += (text.empty() ? "" : ", ") + TurnText(degrees) + " (" + std::to_string(count) +
            (count == 1 ? " image)" : " images)");
  return text;
}

}  // namespace

int SummaryCommand(const std::vector<std::string>& args) {
  Arguments a;
  std::string error;
  if (!ParseArguments(args, {"--help"}, {}, a, error)) return Fail(error);
  if (a.Has("--help")) {
    std::cout << kSummaryHelp;
    return 0;
  }
  if (a.positional.size() != 1) return Fail("summary takes one image or folder (see --help)");
  WellRecord well;
  std::string name;
  const std::string path = a.positional[0];
  // LoadDataSetOf fills the well and its display name, or returns the problem text. Load problems
  // pass 1 to Fail, while argument problems use its default.
  if (auto problem = LoadDataSetOf(path, well, name)) return Fail(*problem, 1);
  std::uint32_t counted = 0;
  // Counts the comets among the first CometCount for which IsCounted holds.
  for (std::uint32_t i = 0; i < well.CometCount; ++i) counted += IsCounted(well.Comets[i]);
  std::printf("%s: %u comets, %u counted\n", Printable(name).c_str(), well.CometCount, counted);
  std::printf("rotation before scoring: %s\n\n", RotationText(path, well).c_str());
  std::printf("%-22s %14s %14s %14s %14s\n", "metric", "minimum", "mean", "std dev", "maximum");
  for (int m = 0; m < kMetricCount; ++m) {
    // The statistic arrays are indexed by slot, not by metric number, so each metric is looked up
    // through SlotOfMetric.
    const int s = SlotOfMetric(m);
    // With fewer than two counted comets the stored statistics are not shown, and every column
    // prints a dash.
    if (counted < 2) {
      std::printf("%-22s %14s %14s %14s %14s\n", kMetricNames[m], "-", "-", "-", "-");
      continue;
    }
    std::printf("%-22s %14.3f %14.3f %14.3f %14.3f\n", kMetricNames[m], well.MinValue[s],
                well.MeanValue[s], well.StdDevValue[s], well.MaxValue[s]);
  }
  return 0;
}

int ExportCommand(const std::vector<std::string>& args) {
  Arguments a;
  std::string error;
  if (!ParseArguments(args, {"--open", "--help"}, {"--out", "--metrics", "--bins"}, a, error))
    return Fail(error);
  if (a.Has("--help")) {
    std::cout << kExportHelp;
    return 0;
  }
  if (a.positional.size() != 1) return Fail("export takes one image or folder (see --help)");
  auto out = a.Value("--out");
  if (!out || out->empty()) return Fail("export needs --out NAME.xls");

  IniFile settings(SettingsFilePath());
  std::array<bool, 18> metrics{};
  // --metrics replaces the preferences entirely; without it, the MetricsCheckList mask decides.
  if (auto list = a.Value("--metrics")) {
    if (!ParseMetrics(*list, metrics, error)) return Fail(error);
  } else {
    const int mask = settings.ReadInteger("main", "MetricsCheckList", -1);
    // Bit k of the mask chooses metric k. The default -1 has every bit set and chooses all 18,
    // while a mask of 5 chooses only metrics 0 and 2.
    for (int k = 0; k < 18; ++k) metrics[k] = (mask >> k) & 1;
  }
  // A --bins value wins over the preference text, which defaults to "100". Either is checked by
  // ParseHistogramBinCount, and a refused one ends the command before any data set is loaded.
  const std::string binText =
      a.Value("--bins").value_or(settings.ReadString("main", "HistogramBucketCountEdit", "100"));
  const std::optional<std::uint16_t> bins = ParseHistogramBinCount(binText);
  if (!bins) return Fail(HistogramBinCountRefusal(binText));

  WellRecord well;
  std::string name;
  if (auto problem = LoadDataSetOf(a.positional[0], well, name)) return Fail(*problem, 1);
  std::string why;
  // WriteSpreadsheet returns an empty word on success. On failure the detailed reason in why is
  // preferred; otherwise the output name is printed with the word.
  const std::string word = WriteSpreadsheet(well, *out, metrics, *bins, &why);
  if (!word.empty()) return Fail(why.empty() ? *out + ": " + word : why, 1);
  // The two printed names are the ones SpreadsheetFileNames derives from --out, so they match the
  // files actually written.
  const SpreadsheetFiles files = SpreadsheetFileNames(*out);
  std::printf("%s\n%s\n", Printable(files.rawData).c_str(), Printable(files.histogram).c_str());
  // Each file is handed to the desktop separately, and the results are not checked, so the command
  // still returns 0.
  if (a.Has("--open")) {
    AnsiString_ShellExecute("open", files.rawData, "", "", 1, false);
    AnsiString_ShellExecute("open", files.histogram, "", "", 1, false);
  }
  return 0;
}
