/*
 * Shows the review model's comet grid in a scroll area. Show resizes the inner GridPicture widget
 * to the layout's size, and the widget hands every repaint to PaintBand, which draws only the
 * cells overlapping the dirty band. Thumbnails are found through thumbnailOf_ and decoded by path
 * into cache_, which painting and PictureOf share. When a handler of the Clicked signal calls
 * Show, the press is remembered so that IgnoresPress drops a repeat press at that spot. Render
 * reuses PaintBand off screen.
 */
#include "CometGridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <fstream>
#include <iterator>

#include "HistogramView.h"

namespace {

// Decoded thumbnails kept: several screens of the largest cells.
constexpr std::size_t kCachedThumbnails = 2048;
// Decoded profiled thumbnails of large comets take hundreds of kilobytes
// each: the cache keeps no more than this of them.
constexpr std::size_t kCachedThumbnailBytes = std::size_t{256} << 20;

// Read by the path's bytes, which need not be UTF-8 (the result folder of a
// Latin-1 "caf\xE9.png"); the toolkit decodes the bytes.
std::optional<QImage> DecodeThumbnail(const std::string& path) {
  // A file that cannot be opened, or whose bytes the toolkit cannot decode, gives nullopt rather
  // than a null image.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QImage image =
      QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (image.isNull()) return std::nullopt;
  return image;
}

// An outsized object: a dashed frame and a "!" in a corner, in a warning
// colour that stands out on every band colour.
void PaintOutsizedMark(QPainter& painter, const QRect& cell, const QFontMetrics& metrics) {
  const QColor warning(255, 0, 255);
  QPen frame(warning, 2, Qt::DashLine);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  // The frame is inset so its 2-pixel dashed pen stays within the cell, which PaintBand has set as
  // the clip.
  painter.drawRect(cell.adjusted(1, 1, -2, -2));
  const int side = metrics.height() + 2;
  const QRect badge(cell.left() + 2, cell.top() + 2, side, side);
  painter.fillRect(badge, warning);
  painter.setPen(Qt::white);
  painter.drawText(badge, Qt::AlignCenter, "!");
}

}  // namespace

// The grid picture itself: as large as the layout, painted band by band.
class CometGridView::GridPicture : public QWidget {
 public:
  explicit GridPicture(CometGridView& grid) : QWidget(nullptr), grid_(grid) {
    setObjectName("CometGridDisplayImage");
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    grid_.PaintBand(painter, e->rect());
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    if (grid_.IgnoresPress(at)) return;
    // shows_ counts Show calls: if it moved while Clicked was being emitted, a handler reloaded
    // the grid, and the press is recorded as one that changed it.
    const std::uint64_t shows = grid_.shows_;
    emit grid_.Clicked(at.x(), at.y());
    if (grid_.shows_ != shows) grid_.NoteChangingPress(at);
  }
  // The second press of a double-click is no click of its own.
  void mouseDoubleClickEvent(QMouseEvent*) override {}

 private:
  CometGridView& grid_;
};

CometGridView::CometGridView(const ReviewModel& model, ThumbnailOf thumbnailOf, QWidget* parent)
    : QScrollArea(parent),
      model_(model),
      thumbnailOf_(std::move(thumbnailOf)),
      cache_(kCachedThumbnails, kCachedThumbnailBytes, [](const QImage& picture) {
        return static_cast<std::size_t>(picture.sizeInBytes());
      }) {
  setObjectName("CometGridScrollBox");
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The picture is not stretched to the viewport: it keeps the size Show gives it, so the vertical
  // scroll bar spans the whole layout.
  setWidgetResizable(false);
  picture_ = new GridPicture(*this);
  setWidget(picture_);
  picture_->resize(0, 0);
}

QWidget* CometGridView::Picture() const {
  return picture_;
}

bool CometGridView::IgnoresPress(QPoint at) const {
  // An invalid timer means no changing press yet, or one cancelled by SetCursorMode; once the
  // double-click interval has passed, every press counts again.
  if (!changed_.isValid() || changed_.elapsed() >= QApplication::doubleClickInterval())
    return false;
  // Soon after a press that changed the grid, at the same place: another
  // comet may now lie under the pointer than the one the user saw there.
  return (at - changedAt_).manhattanLength() < QApplication::startDragDistance();
}

void CometGridView::NoteChangingPress(QPoint at) {
  changed_.start();
  changedAt_ = at;
}

void CometGridView::Show(const WellRecord* well) {
  ++shows_;
  well_ = well;
  const GridLayout& layout = model_.Layout();
  // No data set or an empty layout leaves a 0 by 0 picture, so nothing shows and nothing scrolls.
  if (well == nullptr || layout.cells.empty())
    picture_->resize(0, 0);
  else
    picture_->resize(layout.PictureWidth(), layout.PictureHeight());
  picture_->update();
}

void CometGridView::SetSelected(std::optional<std::uint32_t> record) {
  if (record == selected_) return;
  selected_ = record;
  picture_->update();
}

void CometGridView::ScrollToRecord(std::uint32_t record) {
  const std::optional<int> cell = model_.Layout().CellOf(record);
  if (!cell) return;
  const GridRect r = model_.Layout().CellRect(*cell);
  // The whole cell when it fits.
  ensureVisible((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0,
                std::min((r.bottom - r.top) / 2, viewport()->height() / 2));
}

QImage CometGridView::PictureOf(const CometRecord& comet) const {
  const std::optional<Thumbnail> thumbnail = thumbnailOf_(comet);
  if (!thumbnail || thumbnail->path.empty()) return {};
  const auto picture = cache_.Get(thumbnail->path, DecodeThumbnail);
  return picture ? *picture : QImage();
}

void CometGridView::ScrollToTop() {
  verticalScrollBar()->setValue(0);
}

int CometGridView::WholeRowsInSight() const {
  const GridLayout& layout = model_.Layout();
  if (layout.cellHeight <= 0) return 0;
  // A 500-pixel viewport with 120-pixel cells shows 4 whole rows, never more than the layout has;
  // a zero cell height returns 0 before any division.
  return std::min(viewport()->height() / layout.cellHeight, layout.rows);
}

void CometGridView::keyPressEvent(QKeyEvent* e) {
  // At least one row, so Page Up and Page Down still move when no whole row fits.
  const int page = std::max(WholeRowsInSight(), 1);
  switch (e->key()) {
    case Qt::Key_Left:
      emit StepSelection(-1, 0);
      break;
    case Qt::Key_Right:
      emit StepSelection(1, 0);
      break;
    case Qt::Key_Up:
      emit StepSelection(0, -1);
      break;
    case Qt::Key_Down:
      emit StepSelection(0, 1);
      break;
    case Qt::Key_PageUp:
      emit StepSelection(0, -page);
      break;
    case Qt::Key_PageDown:
      emit StepSelection(0, page);
      break;
    case Qt::Key_Home:
      // Home and End ask for a column step of 2^30 left or right.
      emit StepSelection(-(1 << 30), 0);
      break;
    case Qt::Key_End:
      emit StepSelection(1 << 30, 0);
      break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      // A held key deletes once: its repeats would delete comet after
      // comet, and undo goes back one edit only.
      if (!e->isAutoRepeat()) emit DeleteSelected();
      break;
    default:
      QScrollArea::keyPressEvent(e);
      return;
  }
  e->accept();
}

void CometGridView::wheelEvent(QWheelEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) == 0) {
    // A plain wheel scrolls and drops any unfinished Ctrl notch, so a leftover never joins a later
    // zoom.
    wheelRemainder_ = 0;
    QScrollArea::wheelEvent(e);
    return;
  }
  // A notch is 120 eighths of a degree; touch pads send less at a time.
  wheelRemainder_ += e->angleDelta().y();
  // Deltas of 40, 40 and 50 make 130: one notch, 10 left over; division truncates towards zero, so
  // -130 leaves -10.
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  if (notches != 0) emit ThumbnailSizeSteps(notches);
  e->accept();
}

void CometGridView::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // Only a width change reflows the grid; a height change just shows more or fewer rows.
  if (e->oldSize().width() != e->size().width()) emit WidthChanged();
}

int CometGridView::TextHeight() const {
  return picture_->fontMetrics().boundingRect("0.0").height();
}

void CometGridView::SetCursorMode(int mode) {
  static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor, Qt::PointingHandCursor,
                                            Qt::CrossCursor, Qt::ForbiddenCursor};
  picture_->setCursor(kShapes[std::clamp(mode, 0, 3)]);
  // Out-of-range modes clamp to the nearest shape, and the invalidated timer means the first press
  // in the new mode is never ignored.
  changed_.invalidate();
}

QImage CometGridView::Render(int top, int bottom) const {
  const GridLayout& layout = model_.Layout();
  // At least 1 by 1, so a zero-height band or an empty layout still gives a valid image.
  QImage band(std::max(layout.PictureWidth(), 1), std::max(bottom - top, 1), QImage::Format_RGB32);
  QPainter painter(&band);
  painter.setFont(picture_->font());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Shifting by -top puts picture row top at image row 0, so PaintBand works in picture
  // coordinates.
  painter.translate(0, -top);
  PaintBand(painter, QRect(0, top, band.width(), band.height()));
  return band;
}

void CometGridView::PaintBand(QPainter& painter, const QRect& area) const {
  // The desktop's window colour around the cells, light or dark.
  painter.fillRect(area, palette().color(QPalette::Window));
  // The background is filled before this check, so an empty panel still shows the window colour.
  if (well_ == nullptr) return;
  const GridLayout& layout = model_.Layout();
  const QFontMetrics metrics = painter.fontMetrics();
  // QRect's bottom is inclusive, hence bottom + 1; the cells from first up to but not including
  // last cover the band.
  const auto [first, last] = layout.CellsBetween(area.top(), area.bottom() + 1);
  for (int c = first; c < last; ++c) {
    const std::optional<CometCell> cell = model_.Cell(*well_, c);
    if (!cell) continue;
    const QColor background = ColourOfBgr(cell->colours.background);
    const QRect rect(cell->rect.left, cell->rect.top, cell->rect.right - cell->rect.left,
                     cell->rect.bottom - cell->rect.top);
    painter.save();
    // The clip keeps thumbnail, text and marks inside the cell; save and restore undo clip and pen
    // before the next cell.
    painter.setClipRect(rect);
    painter.fillRect(rect, background);
    const CometRecord& comet = well_->Comets[cell->record];
    const std::optional<Thumbnail> thumbnail = thumbnailOf_(comet);
    if (thumbnail && !thumbnail->path.empty()) {
      if (auto picture = cache_.Get(thumbnail->path, DecodeThumbnail)) {
        const GridRect at = ThumbnailRect(*cell, picture->width(), picture->height());
        painter.drawImage(QRect(at.left, at.top, at.right - at.left, at.bottom - at.top), *picture);
      }
    }
    painter.setPen(background);
    painter.drawLine(cell->headLineX, cell->rect.top, cell->headLineX, cell->rect.bottom - 1);
    painter.setPen(ColourOfBgr(cell->colours.text));
    const QString value = QString::fromStdString(cell->valueText);
    painter.drawText(CentredTextLeft(cell->rect, metrics.horizontalAdvance(value)),
                     cell->valueTop + metrics.ascent(), value);
    if (thumbnail && !thumbnail->label.empty()) {
      const QString label = QString::fromStdString(thumbnail->label);
      painter.drawText(CentredTextLeft(cell->rect, metrics.horizontalAdvance(label)),
                       FileLabelTop(*cell, metrics.height()) + metrics.ascent(), label);
    }
    if (cell->outsized) PaintOutsizedMark(painter, rect, metrics);
    if (selected_ == cell->record) {
      // The width is a fifth of the text height but at least 3, so 20-pixel text gives 4. The
      // insets of width / 2 and (width + 1) / 2 turn a width of 3 into 1 and 2, keeping the pen
      // inside the clip.
      const int width = std::max(3, metrics.height() / 5);
      painter.setPen(QPen(palette().color(QPalette::Highlight), width));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect.adjusted(width / 2, width / 2, -(width + 1) / 2, -(width + 1) / 2));
    }
    painter.restore();
  }
}
