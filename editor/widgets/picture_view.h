#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture on a soft shaded background, shrunk to fit when it is larger than the
// view and never enlarged. The picture is kept at its full size for whoever saves it.
class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  const QImage& Picture() const { return FPicture; }
  bool HasPicture() const { return !FPicture.isNull(); }
  void SetPicture(const QImage& picture);
  void Clear();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FPicture;
};
