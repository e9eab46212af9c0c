// The review area of the window on a folder data set of 8192 comets of 64
// images (thumbnails of 40..160 x 20..80 pixels): a metric change up to the painted grid with the
// thumbnails already decoded, and scrolling the grid one screen at a time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <string>

#include "CometGridView.h"
#include "CometMetrics.h"
#include "MainWindow.h"
#include "ReviewPanel.h"
#include "ScoredFolders.h"
#include "WindowBenchMain.h"

namespace {

// The folder, made once: 64 images of 128 comets each.
const std::string& ReviewFolder() {
  static const std::string folder = ScoredFolder(64, 128);
  return folder;
}

// The window on the folder's summary, shown, the preferences made.
std::unique_ptr<TMainApplicationForm> ReviewWindow() {
  auto window = std::make_unique<TMainApplicationForm>(std::vector<std::string>{});
  window->CreatePreferences();
  window->resize(1280, 1000);
  // A grid a screen high, as on a large display.
  window->Review()->Grid()->setMinimumHeight(900);
  window->show();
  window->OpenFolder(ReviewFolder());
  QApplication::processEvents();
  return window;
}

void PaintGrid(TMainApplicationForm& window) {
  window.Review()->Grid()->viewport()->repaint();
}

void BM_MetricChangeToPaintedGrid(benchmark::State& state) {
  auto window = ReviewWindow();
  QComboBox* metric = window->findChild<QComboBox*>("MetricComboBox");
  const int metrics[] = {kTailDNA, kTailMoment};
  for (int m : metrics) {  // both metrics' first screens decoded: a warm cache
    metric->setCurrentIndex(m);
    PaintGrid(*window);
  }
  int turn = 0;
  for (auto _ : state) {
    metric->setCurrentIndex(metrics[++turn % 2]);
    PaintGrid(*window);
  }
  state.counters["comets"] = window->Workspace().DataSet().CometCount;
  state.counters["shown"] = window->Review()->Model().Pass().shown;
}
BENCHMARK(BM_MetricChangeToPaintedGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame: the grid moved on by a screen and painted; from the bottom
// back to the top. Range 0: thumbnails as found (the cache holds a few
// screens); range 1: the profiled ".jpg" files.
void BM_ScrollGridByAScreen(benchmark::State& state) {
  auto window = ReviewWindow();
  if (state.range(0) == 1) window->findChild<QComboBox*>("ImageModeComboBox")->setCurrentIndex(1);
  QScrollBar* bar = window->Review()->Grid()->verticalScrollBar();
  bar->setValue(0);
  PaintGrid(*window);
  for (auto _ : state) {
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
    PaintGrid(*window);
  }
  state.counters["screens"] = static_cast<double>(bar->maximum()) / std::max(bar->pageStep(), 1);
  state.counters["view_px"] = window->Review()->Grid()->viewport()->height();
}
BENCHMARK(BM_ScrollGridByAScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, "/tmp/strandex-review-bench-home");
}
