/*
 * Turns a histogram plan into a picture with one column per bucket and paints it stretched across
 * the widget's width. Draw keeps the plan and calls Paint, which builds a new picture on the
 * palette's window colour. A palette change builds it again from the kept plan, and paintEvent
 * only scales the cached picture.
 */
#include "HistogramView.h"

#include <QEvent>
#include <QPainter>

QColor ColourOfBgr(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
  setObjectName("HistogramImage");
  setFixedHeight(105);  // the design height
}

bool HistogramView::Draw(const HistogramPicture& plan) {
  if (!plan.drawn || plan.width <= 0 || plan.height <= 0) return false;
  plan_ = plan;
  Paint();
  return true;
}

void HistogramView::Paint() {
  QImage picture(plan_.width, plan_.height, QImage::Format_RGB32);
  picture.fill(palette().window().color());
  // Bar i is the bottom B pixels of column i.
  const int h = plan_.height;
  for (int i = 0; i < plan_.width && i < static_cast<int>(plan_.heights.size()); ++i) {
    const QRgb colour = ColourOfBgr(plan_.colours[i]).rgb();
    // Rows are counted from the top. In the fixed 105-pixel height, a bar of height 30 fills rows
    // 75 to 104. A bar taller than the plan starts at row 0.
    for (int y = std::max(h - plan_.heights[i], 0); y < h; ++y) picture.setPixel(i, y, colour);
  }
  picture_ = std::move(picture);
  update();
}

void HistogramView::Clear() {
  plan_ = {};
  picture_ = QImage();
  update();
}

void HistogramView::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange && !picture_.isNull()) Paint();
}

void HistogramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (!picture_.isNull()) painter.drawImage(QRect(0, 0, width(), picture_.height()), picture_);
}
