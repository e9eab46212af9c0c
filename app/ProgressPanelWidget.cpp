/*
 * Builds and drives the raised progress panel: a text line and an optional Cancel button above two
 * thin bars, one for images and one for the current image's features. Begin resets both bars,
 * centres the panel and shows it. Advance then moves either bar and limits repaints with the
 * painted_ timer. A Cancel click disables the button before emitting CancelClicked, so one press
 * emits once until Begin enables it again.
 */
#include "ProgressPanelWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

ProgressPanelWidget::ProgressPanelWidget(QWidget* parent) : QFrame(parent) {
  setObjectName("ProgressPanel");
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(2);
  indicator_ = new QLabel(this);
  indicator_->setObjectName("ProgressIndicator");
  images_ = new QProgressBar(this);
  images_->setObjectName("ProgressBar1");
  features_ = new QProgressBar(this);
  features_->setObjectName("ProgressBar2");
  for (QProgressBar* bar : {images_, features_}) {
    bar->setTextVisible(false);
    bar->setMaximumHeight(12);
  }
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("ProgressCancelButton");
  auto* top = new QHBoxLayout;
  top->addWidget(indicator_, 1);
  top->addWidget(cancel_);
  column->addLayout(top);
  column->addWidget(images_);
  column->addWidget(features_);
  resize(278, 67);
  hide();
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancel_->setEnabled(false);
    emit CancelClicked();
  });
}

void ProgressPanelWidget::SetText(const std::string& text) {
  indicator_->setText(QString::fromStdString(text));
  repaint();
}

void ProgressPanelWidget::Centre(const QSize& area) {
  // Halves each spare margin with a right shift: a 300×100 area and the 278×67 panel give (11,
  // 16).
  move((area.width() - width()) >> 1, (area.height() - height()) >> 1);
}

void ProgressPanelWidget::Begin(const std::string& text, int images, bool cancellable) {
  indicator_->setText(QString::fromStdString(text));
  // At least 1, so a count of zero still gives a 0..1 range and an empty bar, not the 0..0 range
  // that QProgressBar draws as busy.
  images_->setRange(0, std::max(images, 1));
  images_->setValue(0);
  features_->setRange(0, 1);
  features_->setValue(0);
  cancel_->setVisible(cancellable);
  cancel_->setEnabled(cancellable);
  if (parentWidget() != nullptr) Centre(parentWidget()->size());
  show();
  raise();
  repaint();
}

void ProgressPanelWidget::Advance(QProgressBar* bar, int value) {
  bar->setValue(value);
  if (!isVisible()) return;
  // Skips painting for 40 ms after the last paint unless the value reached the maximum, so the
  // final step always shows; the first call finds the timer invalid and paints.
  if (painted_.isValid() && painted_.elapsed() < 40 && value < bar->maximum()) return;
  repaint();
  painted_.start();
}
