#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include "CometInspection.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The comet inspector beside the grid: the selected comet's thumbnail, its
// image, centre and size, a note when it is outsized or deleted, its
// eighteen metrics as stored, and a button that deletes it. Above them a
// button finds the outsized objects of the grid, while there are any.
class CometInspector : public QWidget {
  Q_OBJECT

 public:
  explicit CometInspector(QWidget* parent = nullptr);

  void Show(const CometDescription& comet, const QImage& picture);
  // Nothing selected.
  void Clear();

  QTableWidget* Metrics() const { return metrics_; }
  QLabel* Picture() const { return picture_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* NextOutsizedButton() const { return nextOutsized_; }
  void ShowOutsizedCount(int count);
  // As wide as the longest metric name and a large value need.
  QSize sizeHint() const override;

 signals:
  void DeleteClicked();
  void NextOutsizedClicked();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ShowPicture();
  // The title and the image's name cut short in the middle to the width.
  void ShowNames();

  QImage image_;
  QString title_;
  QString imageName_;
  QLabel* picture_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLabel* imageLabel_ = nullptr;
  QLabel* place_ = nullptr;
  QLabel* note_ = nullptr;
  QTableWidget* metrics_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* nextOutsized_ = nullptr;
  QElapsedTimer deleted_;  // since the last click that deleted
};
