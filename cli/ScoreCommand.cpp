// strandex-cli score: scores images and folders.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "AppPaths.h"
#include "CliSupport.h"
#include "Commands.h"
#include "FieldImageLoader.h"
#include "FolderScoring.h"
#include "IniFile.h"
#include "SystemInfo.h"

namespace {

// Printed for --help. The defaults it names are the ones ScoreCommand applies below.
const char* const kHelp =
    "usage: strandex-cli score PATH... [--cutoff N | --auto] [--rotate DEG] [--yes | --no]\n"
    "                          [--jobs N]\n"
    "\n"
    "Finds the comets of each image (or of every image of a folder), measures\n"
    "them and writes the image's result folder beside it.\n"
    "  --cutoff N  grey level 0-255 from which pixels belong to comets\n"
    "              (default: the cutoff slider's last position in the settings)\n"
    "  --auto      take the cutoff from each image's histogram\n"
    "  --rotate DEG  turn each image 90, 180 or 270 degrees counter-clockwise\n"
    "              before scoring, so that comet tails point right (tails\n"
    "              pointing down: 90; left: 180; up: 270)\n"
    "  --yes/--no  replace existing results without asking / keep them\n"
    "  --jobs N    images scored at once (default: the number of cores)\n"
    "\n"
    "Each image's result goes to stdout; failures, warnings and questions to\n"
    "stderr, and ERROR lines to the event log strandex-cli.log.\n";

// Each image's result goes to stdout; its failure or warning to stderr.
void PrintReport(const ImageScoreReport& r) {
  const std::string name = Printable(FileNameOf(r.imagePath));
  switch (r.outcome) {
    case ScoreOutcome::kScored:
      std::printf("%s: %u comets in %.2f s\n", name.c_str(), r.comets, r.seconds);
      break;
    case ScoreOutcome::kDeclined:
      std::printf("%s: existing results kept\n", name.c_str());
      break;
    case ScoreOutcome::kFailed:
      // stdout is flushed before writing to stderr, so on a shared terminal the lines keep their
      // order.
      std::fflush(stdout);
      std::fprintf(stderr, "%s: FAILED: %s\n", name.c_str(), Printable(r.message).c_str());
      break;
  }
  std::fflush(stdout);
  // For a failure the message was already printed as the reason, so only the other outcomes turn a
  // message into a warning.
  if (r.outcome != ScoreOutcome::kFailed && !r.message.empty())
    std::fprintf(stderr, "%s: warning: %s\n", name.c_str(), Printable(r.message).c_str());
}

void DrawProgress(int done, int total) {
  // The bar is drawn only when stderr is a terminal, so redirected logs do not fill up with
  // carriage returns.
  if (!isatty(STDERR_FILENO)) return;
  // Example: 7 of 21 images gives 7 * 30 / 21 = 10 '#' and 20 '.'. A total of 0 shows a full bar.
  const int width = 30, filled = total == 0 ? width : done * width / total;
  std::fprintf(stderr, "\r[%s%s] %d/%d images", std::string(filled, '#').c_str(),
               std::string(width - filled, '.').c_str(), done, total);
  // "\r" redraws the same line each time; the final call ends it with a newline.
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

int ScoreCommand(const std::vector<std::string>& args) {
  Arguments a;
  std::string error;
  // Argument errors return status 2, the default of Fail; per-path problems below use 1 and move
  // on to the next path.
  if (!ParseArguments(args, {"--auto", "--yes", "--no", "--help"},
                      {"--cutoff", "--jobs", "--rotate"}, a, error))
    return Fail(error + " (see strandex-cli score --help)");
  if (a.Has("--help")) {
    std::cout << kHelp;
    return 0;
  }
  if (a.positional.empty()) return Fail("score needs an image or a folder (see --help)");
  if (a.Has("--yes") && a.Has("--no")) return Fail("give --yes or --no, not both");
  if (a.Has("--auto") && a.Has("--cutoff")) return Fail("give --cutoff or --auto, not both");

  ScoreRequest request;
  request.autoThreshold = a.Has("--auto");
  if (auto text = a.Value("--cutoff")) {
    auto cutoff = ParseNumber(*text, 0, 255);
    if (!cutoff) return Fail("--cutoff takes a grey level from 0 to 255, not \"" + *text + "\"");
    request.cutoff = static_cast<std::uint8_t>(*cutoff);
  } else if (!request.autoThreshold) {
    // A missing setting reads as 0, so without --cutoff or --auto, scoring needs a saved slider
    // position of 1..255.
    const int slider = IniFile(SettingsFilePath()).ReadInteger("main", "ThresholdBar", 0);
    if (slider <= 0 || slider > 255) return Fail("give a cutoff with --cutoff N, or --auto");
    request.cutoff = static_cast<std::uint8_t>(slider);
  }
  // hardware_concurrency may return 0, so at least one job is used.
  request.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (auto text = a.Value("--jobs")) {
    auto jobs = ParseNumber(*text, 1, 256);
    if (!jobs) return Fail("--jobs takes a number from 1 to 256, not \"" + *text + "\"");
    request.jobs = static_cast<int>(*jobs);
  }
  if (auto text = a.Value("--rotate")) {
    auto degrees = ParseNumber(*text, 0, 270);
    // The bounds with the multiple-of-90 check accept 0, 90, 180 and 270; 0 means no turn.
    if (!degrees || *degrees % 90 != 0)
      return Fail("--rotate takes 90, 180 or 270 (degrees counter-clockwise), not \"" + *text +
                  "\"");
    request.rotation = static_cast<int>(*degrees);
  }
  std::optional<int> answer;
  if (a.Has("--yes")) answer = kIdYes;
  if (a.Has("--no")) answer = kIdNo;
  TerminalMessageBoxProvider boxes(answer);
  // Questions raised while scoring go to this provider as long as `scoped` lives, that is, for the
  // whole command.
  ScopedMessageBoxProvider scoped(boxes);

  bool failed = false;
  for (const std::string& path : a.positional) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      WarnOfSkippedEntries(path);
      std::vector<ImageScoreReport> reports;
      if (!ScoreFolder(path, request, reports, [](int done, int total, const ImageScoreReport&) {
            DrawProgress(done, total);
          })) {
        // When the folder's results are kept, its reports are skipped and the next path follows.
        std::printf("%s: existing results kept\n", Printable(path).c_str());
        continue;
      }
      if (reports.empty())
        std::fprintf(stderr, "%s: no BMP, PNG, JPEG or TIFF images\n", Printable(path).c_str());
      for (const auto& report : reports) {
        PrintReport(report);
        failed |= report.outcome == ScoreOutcome::kFailed;
      }
    } else if (!FileExists(path)) {
      Fail(path + ": no such file or folder", 1);
      failed = true;
    } else if (!IsFieldImageName(path)) {
      Fail(path + ": not a BMP, PNG, JPEG or TIFF image", 1);
      failed = true;
    } else {
      const ImageScoreReport report = ScoreImage(path, request, true);
      PrintReport(report);
      failed |= report.outcome == ScoreOutcome::kFailed;
    }
  }
  // Exit 1 if any image failed or any path was missing or not an image; otherwise 0.
  return failed ? 1 : 0;
}
