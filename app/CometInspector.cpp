/*
 * Builds the side panel for one selected comet: a thumbnail, its title and image name, position
 * and size, an optional note, a two-column metric table and a delete button, with an
 * outsized-objects button above them. Show fills these from a CometDescription and a picture.
 * Clear puts back the no-selection state, and the constructor calls it so the panel starts empty.
 * The picture, title and image name are also kept in fields, so resizeEvent can rescale and
 * re-elide them through ShowPicture and ShowNames when the width changes. Delete clicks go through
 * a timer that drops repeats within the double-click interval before DeleteClicked is emitted.
 */
#include "CometInspector.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CometMetrics.h"

namespace {

// Turns the description's std::string fields, read as UTF-8, into label text.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

CometInspector::CometInspector(QWidget* parent) : QWidget(parent) {
  setObjectName("CometInspector");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 0, 0, 0);
  column->setSpacing(2);
  picture_ = new QLabel(this);
  picture_->setObjectName("InspectorPicture");
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumHeight(40);
  titleLabel_ = new QLabel(this);
  titleLabel_->setObjectName("InspectorTitle");
  titleLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  imageLabel_ = new QLabel(this);
  imageLabel_->setObjectName("InspectorImage");
  place_ = new QLabel(this);
  place_->setObjectName("InspectorPlace");
  place_->setWordWrap(true);
  place_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  note_ = new QLabel(this);
  note_->setObjectName("InspectorNote");
  note_->setWordWrap(true);
  note_->setStyleSheet("color: #c000c0; font-weight: bold;");
  // One row per metric, with names in column 0 and values in column 1. The items are made once
  // here, and Show and Clear only change the text of column 1, so item(m, 1) is always present
  // afterwards.
  metrics_ = new QTableWidget(kMetricCount, 2, this);
  metrics_->setObjectName("InspectorMetrics");
  metrics_->horizontalHeader()->hide();
  metrics_->verticalHeader()->hide();
  metrics_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  metrics_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  metrics_->setShowGrid(false);
  metrics_->setFocusPolicy(Qt::NoFocus);
  metrics_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Each row is one line of text plus 2 pixels, tighter than the default row height.
  metrics_->verticalHeader()->setDefaultSectionSize(metrics_->fontMetrics().height() + 2);
  // The values always whole; the names cut short when the room is narrow.
  metrics_->setTextElideMode(Qt::ElideRight);
  metrics_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  metrics_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  for (int m = 0; m < kMetricCount; ++m) {
    metrics_->setItem(m, 0, new QTableWidgetItem(kMetricNames[m]));
    auto* value = new QTableWidgetItem;
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    metrics_->setItem(m, 1, value);
  }
  delete_ = new QPushButton("Delete comet", this);
  delete_->setObjectName("InspectorDeleteButton");
  delete_->setToolTip("Deletes this comet from the results (Delete key; Undo brings it back)");
  // One deletion per click: the second click of a double-click would delete
  // the comet that took the cell, and undo goes back one edit only.
  connect(delete_, &QPushButton::clicked, this, [this] {
    // Before the first click the timer is invalid, so that click always goes through. With an
    // interval of, say, 400 ms, a second click at 250 ms returns here without restarting the
    // timer, so ignored clicks do not lengthen the blocked time.
    if (deleted_.isValid() && deleted_.elapsed() < QApplication::doubleClickInterval()) return;
    deleted_.start();
    emit DeleteClicked();
  });
  nextOutsized_ = new QPushButton(this);
  nextOutsized_->setObjectName("NextOutsizedButton");
  nextOutsized_->setToolTip("Shows the next object far larger or longer than a typical comet "
                            "(a scale bar, a clump, text); the Delete key removes it");
  nextOutsized_->setStyleSheet("color: #c000c0; font-weight: bold;");
  connect(nextOutsized_, &QPushButton::clicked, this, &CometInspector::NextOutsizedClicked);
  // Hidden until ShowOutsizedCount receives a positive count.
  nextOutsized_->hide();
  column->addWidget(nextOutsized_);
  column->addWidget(picture_);
  column->addWidget(titleLabel_);
  column->addWidget(imageLabel_);
  column->addWidget(place_);
  column->addWidget(note_);
  column->addWidget(metrics_, 1);
  column->addWidget(delete_);
  // Clear runs before the size hint is read, so the labels hold their empty-state text.
  Clear();
  // Half the hinted width lets the panel shrink past the table's natural width, where the metric
  // names elide.
  setMinimumWidth(sizeHint().width() / 2);
}

void CometInspector::Show(const CometDescription& comet, const QImage& picture) {
  image_ = picture;
  ShowPicture();
  title_ = Q(comet.title);
  imageName_ = Q(comet.image);
  ShowNames();
  place_->setText(Q(comet.position) + "\n" + Q(comet.size));
  note_->setText(Q(comet.note));
  // An empty note hides its label so it takes no room in the column.
  note_->setVisible(!comet.note.empty());
  // Only as many rows as both the table and the description hold are written; the second member of
  // each pair is the shown text.
  for (int m = 0; m < kMetricCount && m < static_cast<int>(comet.metrics.size()); ++m)
    metrics_->item(m, 1)->setText(Q(comet.metrics[static_cast<std::size_t>(m)].second));
  // A comet whose note reads exactly "deleted" leaves the button disabled.
  delete_->setEnabled(comet.note != "deleted");
}

void CometInspector::Clear() {
  image_ = QImage();
  picture_->clear();
  // The placeholder title keeps the title label visible, while the empty image name hides the
  // image label in ShowNames.
  title_ = "No comet selected";
  imageName_.clear();
  ShowNames();
  place_->setText("Click a comet in the grid, or move with the arrow keys.");
  note_->clear();
  note_->hide();
  for (int m = 0; m < kMetricCount; ++m) metrics_->item(m, 1)->setText("");
  delete_->setEnabled(false);
}

void CometInspector::ShowOutsizedCount(int count) {
  nextOutsized_->setVisible(count > 0);
  // The text is set even when the button is hidden; a count of 3 reads "⚠ 3 outsized".
  nextOutsized_->setText(QString("\u26a0 %1 outsized").arg(count));
}

QSize CometInspector::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  // A fixed 48 pixels are added to the widths of the longest metric name and a wide sample value;
  // the height is left to the base class.
  const int width = metrics.horizontalAdvance("Tail Mean Intensity") +
                    metrics.horizontalAdvance("00000000.000000") + 48;
  return {width, QWidget::sizeHint().height()};
}

void CometInspector::resizeEvent(QResizeEvent* e) {
  // The base class runs first so contentsRect reflects the new size before the picture and names
  // are refitted.
  QWidget::resizeEvent(e);
  ShowPicture();
  ShowNames();
}

void CometInspector::ShowNames() {
  // Uses the same inner width as ShowPicture: 8 pixels less than the contents, never below 16.
  const int width = std::max(contentsRect().width() - 8, 16);
  for (auto [label, text] : {std::pair{titleLabel_, &title_}, std::pair{imageLabel_, &imageName_}}) {
    label->setText(label->fontMetrics().elidedText(*text, Qt::ElideMiddle, width));
    // The tooltip keeps the full text whatever the elision cut.
    label->setToolTip(*text);
    label->setVisible(!text->isEmpty());
  }
}

// The thumbnail at most as wide as the inspector and a third of its height,
// never enlarged past twice its size.
void CometInspector::ShowPicture() {
  if (image_.isNull()) {
    picture_->clear();
    return;
  }
  const int width = std::max(contentsRect().width() - 8, 16);
  // A third of the panel's height, at least 40, which matches the label's minimum height.
  const int tall = std::max(height() / 3, 40);
  QSize fit = image_.size().scaled(width, tall, Qt::KeepAspectRatio);
  // For example, a 100×50 image in a panel whose contents are 320 wide and whose height is 600
  // gives width 312 and tall 200. That scales to 312×156, which is more than twice 100, so the fit
  // becomes 200×100.
  if (fit.width() > 2 * image_.width()) fit = image_.size() * 2;
  picture_->setPixmap(
      QPixmap::fromImage(image_.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
