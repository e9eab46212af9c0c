#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <functional>
#include <optional>
#include <string>

#include "CometRecords.h"
#include "ReviewModel.h"
#include "ThumbnailCache.h"

// The comet grid: a scroll box holding the grid picture of the review
// model's last layout. Only the cells in sight are painted, each from the
// model's description of it, with its thumbnail decoded once and kept in a
// cache (a file rewritten by an edit is decoded again). Outsized objects
// are framed in a warning colour, the selected comet in the highlight
// colour. A click on the picture is reported in picture coordinates; the
// arrow keys, Home, End, Page Up and Page Down ask to move the selection,
// Delete (or Backspace) to delete it, and Ctrl + wheel to change the
// thumbnail size.
class CometGridView : public QScrollArea {
  Q_OBJECT

 public:
  // Where a comet's thumbnail lies (nothing when no file is known) and the
  // file label to show above it (empty for none).
  struct Thumbnail {
    std::string path;
    std::string label;
  };
  using ThumbnailOf = std::function<std::optional<Thumbnail>(const CometRecord&)>;

  CometGridView(const ReviewModel& model, ThumbnailOf thumbnailOf, QWidget* parent = nullptr);

  // The data set whose last layout the model holds; nothing shows an empty
  // panel.
  void Show(const WellRecord* well);
  // The text height of the picture's font and the width the layout divides.
  int TextHeight() const;
  int ViewWidth() const { return width(); }
  // The mouse cursor of a cursor mode (0..3).
  void SetCursorMode(int mode);
  QWidget* Picture() const;
  // The record drawn as selected (none: nothing), and scrolling that brings
  // its cell into sight.
  void SetSelected(std::optional<std::uint32_t> record);
  std::optional<std::uint32_t> Selected() const { return selected_; }
  void ScrollToRecord(std::uint32_t record);
  void ScrollToTop();
  // A comet's thumbnail as the grid draws it (null when it has none).
  QImage PictureOf(const CometRecord& comet) const;
  // The rows of the last layout that the view shows whole.
  int WholeRowsInSight() const;
  // Paints the part of the picture from `top` to `bottom` into an image (as
  // a redraw of that band does).
  QImage Render(int top, int bottom) const;

 signals:
  void Clicked(int x, int y);
  // The view's width changed: the grid is laid out again.
  void WidthChanged();
  // A key asked to move the selection by columns and rows.
  void StepSelection(int dx, int dy);
  void DeleteSelected();
  // Ctrl + wheel: notches towards larger (positive) or smaller thumbnails.
  void ThumbnailSizeSteps(int notches);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  class GridPicture;
  void PaintBand(QPainter& painter, const QRect& area) const;
  // A press is one edit: the second press of a double-click, or another
  // press at the same place within the double-click time after one that
  // changed the grid, is ignored (a new cursor mode ends that time).
  bool IgnoresPress(QPoint at) const;
  void NoteChangingPress(QPoint at);

  const ReviewModel& model_;
  ThumbnailOf thumbnailOf_;
  const WellRecord* well_ = nullptr;
  GridPicture* picture_ = nullptr;
  mutable ThumbnailCache<QImage> cache_;
  std::uint64_t shows_ = 0;  // Show calls so far
  QElapsedTimer changed_;    // since the last press that changed the grid
  QPoint changedAt_;
  std::optional<std::uint32_t> selected_;
  int wheelRemainder_ = 0;  // eighths of a degree not yet a notch
};
