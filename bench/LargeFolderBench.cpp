// Folders of study size: the window listing 5000 images, their folder
// summary of 15 000 comets opened in the window and by the command line,
// and a metric change, a sort and an edit on a 50 000-comet summary.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CometGridView.h"
#include "ImageBrowser.h"
#include "MainWindow.h"
#include "ReviewPanel.h"
#include "ScoredFolders.h"
#include "WindowBenchMain.h"

namespace {

// Kilobytes of the process's resident set now ("VmRSS") or at its peak
// ("VmHWM").
double ResidentKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
  return 0;
}

std::unique_ptr<TMainApplicationForm> Window() {
  auto window = std::make_unique<TMainApplicationForm>(std::vector<std::string>{});
  window->CreatePreferences();
  window->resize(1366, 768);
  window->show();
  QApplication::processEvents();
  return window;
}

// The tree filled with the folder's 5000 images and painted.
void BM_ListFolderOf5000Images(benchmark::State& state) {
  const std::string folder = ScoredFolder(5000, 3);
  auto window = Window();
  const double before = ResidentKb("VmRSS");
  double grown = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    for (const std::string& image : ListFolderImages(folder)) names.push_back(FileNameOf(image));
    window->DirTreeView()->ShowFolder(folder, names);
    window->DirTreeView()->viewport()->repaint();
    grown = std::max(grown, ResidentKb("VmRSS") - before);
  }
  state.counters["images"] = window->DirTreeView()->ImageCount();
  state.counters["rss_growth_MB"] = grown / 1024;
  state.counters["peak_rss_MB"] = ResidentKb("VmHWM") / 1024;
}
BENCHMARK(BM_ListFolderOf5000Images)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The folder opened as a user opens it: listed, its summary built, the
// histogram and the first screen of the grid drawn. Arguments: images,
// comets per image.
void BM_OpenFolderSummary(benchmark::State& state) {
  const std::string folder =
      ScoredFolder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto window = Window();
  for (auto _ : state) {
    window->OpenFolder(folder);
    window->Review()->Grid()->viewport()->repaint();
  }
  state.counters["comets"] = window->Workspace().DataSet().CometCount;
  state.counters["peak_rss_MB"] = ResidentKb("VmHWM") / 1024;
}
BENCHMARK(BM_OpenFolderSummary)
    ->Args({5000, 3})
    ->Args({1000, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The command line as a whole process, output to nowhere.
void RunCli(benchmark::State& state, const std::string& arguments) {
  const std::string command = "'" STRANDEX_CLI "' " + arguments + " >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void BM_CliSummaryOf15000Comets(benchmark::State& state) {
  RunCli(state, "summary " + ScoredFolder(5000, 3));
}
BENCHMARK(BM_CliSummaryOf15000Comets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CliExportOf15000Comets(benchmark::State& state) {
  RunCli(state, "export " + ScoredFolder(5000, 3) + " --out /tmp/strandex-large-folder-export.xls");
}
BENCHMARK(BM_CliExportOf15000Comets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The window on a summary of 1000 images of 50 comets each.
std::unique_ptr<TMainApplicationForm> Window50000() {
  auto window = Window();
  window->OpenFolder(ScoredFolder(1000, 50));
  window->Review()->Grid()->viewport()->repaint();
  return window;
}

void BM_MetricChangeOn50000Comets(benchmark::State& state) {
  auto window = Window50000();
  QComboBox* metric = window->findChild<QComboBox*>("MetricComboBox");
  int turn = 0;
  for (auto _ : state) {
    metric->setCurrentIndex(++turn % 2 == 0 ? kTailDNA : kTailMoment);
    window->Review()->Grid()->viewport()->repaint();
  }
  state.counters["comets"] = window->Workspace().DataSet().CometCount;
}
BENCHMARK(BM_MetricChangeOn50000Comets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortChangeOn50000Comets(benchmark::State& state) {
  auto window = Window50000();
  QComboBox* sort = window->findChild<QComboBox*>("SortComboBox");
  int turn = 0;
  for (auto _ : state) {
    sort->setCurrentIndex(++turn % sort->count());
    window->Review()->Grid()->viewport()->repaint();
  }
  state.counters["comets"] = window->Workspace().DataSet().CometCount;
}
BENCHMARK(BM_SortChangeOn50000Comets)->Unit(benchmark::kMillisecond)->UseRealTime();

// A comet deleted with a click on the grid, then the deletion undone: two
// edits, each written to its image's data set, the grid drawn again.
void BM_DeleteAndUndoOn50000Comets(benchmark::State& state) {
  auto window = Window50000();
  window->findChild<QComboBox*>("CursorModeDropDownList")
      ->setCurrentIndex(static_cast<int>(CursorMode::kDelete));
  QAction* undo = window->findChild<QAction*>("UndoMenuItem");
  ReviewPanel* review = window->Review();
  int edits = 0;
  for (auto _ : state) {
    const GridLayout& layout = review->Model().Layout();
    review->CometGridDisplayImageMouseDown(layout.cellWidth / 2, layout.cellHeight / 2);
    review->Grid()->viewport()->repaint();
    edits += undo->isEnabled();  // the deletion was made
    undo->trigger();
    review->Grid()->viewport()->repaint();
    edits += !undo->isEnabled();  // and undone
  }
  state.counters["comets"] = window->Workspace().DataSet().CometCount;
  state.counters["edits"] = edits;
}
BENCHMARK(BM_DeleteAndUndoOn50000Comets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, "/tmp/strandex-large-folder-bench-home");
}
