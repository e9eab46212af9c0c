/*
 * Builds the review area's option row: six named combo boxes and a thumbnail-size slider, with
 * labels from shared text tables, over two horizontal lines. It only creates and arranges the
 * controls with their default selections and connects no handlers, so the owner reads and wires
 * them through the accessors.
 */
#include "ReviewOptions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "CometGridLayout.h"
#include "CometMetrics.h"
#include "ReviewTexts.h"

namespace {

// Copies a fixed array of C strings into the QStringList form that addItems takes.
template <std::size_t N>
QStringList Items(const std::array<const char*, N>& items) {
  QStringList list;
  for (const char* item : items) list << item;
  return list;
}

}  // namespace

ReviewOptions::ReviewOptions(QWidget* parent) : QWidget(parent) {
  setObjectName("ReviewOptions");
  auto label = [this](const char* name, const char* text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  auto list = [this](const char* name, const QStringList& items, int selected) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(selected);
    return box;
  };
  QStringList metrics;
  for (const char* name : kMetricNames) metrics << name;
  minBound_ = list("MinStdDevComboBox", Items(kWindowBoundItems), kDefaultMinBoundItem);
  maxBound_ = list("MaxStdDevComboBox", Items(kWindowBoundItems), kDefaultMaxBoundItem);
  // Index -1 leaves the metric list with no current item until one is chosen.
  metric_ = list("MetricComboBox", metrics, -1);
  sort_ = list("SortComboBox", Items(kSortItems), 0);
  imageMode_ = list("ImageModeComboBox", Items(kImageModeItems), 0);
  cursorMode_ = list("CursorModeDropDownList", Items(kCursorModeItems), 0);
  // Over two lines so that the window fits a laptop's screen.
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  auto* options = new QHBoxLayout;
  auto* moreOptions = new QHBoxLayout;
  const char* texts[] = {"DisplayBetweenLabel", "AndLabel", "StdDevOfLabel", "AsLabel",
                         "AndModeLabel"};
  QComboBox* lists[] = {minBound_, maxBound_, metric_, sort_, imageMode_};
  // The first three label/list pairs go on the first line and the other two on the second; texts,
  // kOptionRowTexts and lists line up index for index.
  for (int i = 0; i < 5; ++i) {
    QHBoxLayout* line = i < 3 ? options : moreOptions;
    line->addWidget(label(texts[i], kOptionRowTexts[i]));
    line->addWidget(lists[i]);
  }
  options->addStretch();
  moreOptions->addStretch();
  thumbnailSize_ = new QSlider(Qt::Horizontal, this);
  thumbnailSize_->setObjectName("ThumbnailSizeSlider");
  // The value is a percent of the typical thumbnail; an arrow step or one wheel notch moves it 10,
  // a page step 20.
  thumbnailSize_->setRange(kMinThumbnailSize, kMaxThumbnailSize);
  thumbnailSize_->setSingleStep(10);
  thumbnailSize_->setPageStep(20);
  thumbnailSize_->setValue(kDefaultThumbnailSize);
  thumbnailSize_->setFixedWidth(90);
  thumbnailSize_->setToolTip("Thumbnail size (Ctrl + wheel over the grid); 100 % fits a typical "
                             "comet, larger objects are drawn scaled down");
  moreOptions->addWidget(label("ThumbnailSizeLabel", "Size"));
  moreOptions->addWidget(thumbnailSize_);
  moreOptions->addSpacing(8);
  // The sixth row text labels the cursor mode, which is placed after the slider and not in the
  // loop.
  moreOptions->addWidget(label("CursorModeLabel", kOptionRowTexts[5]));
  moreOptions->addWidget(cursorMode_);
  lines->addLayout(options);
  lines->addLayout(moreOptions);
}
