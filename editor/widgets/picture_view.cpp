/*
 * Paints a vertical light-grey gradient, then the picture centred in a 6-pixel inset. The picture
 * sits on a white backing with an offset translucent shadow.
 */
#include "editor/widgets/picture_view.h"

#include <QLinearGradient>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetPicture(const QImage& picture) {
  FPicture = picture;
  update();
}

// A null image makes paintEvent stop after the background.
void PictureView::Clear() { SetPicture(QImage()); }

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient shade(rect().topLeft(), rect().bottomLeft());
  shade.setColorAt(0.0, QColor(0xF4, 0xF4, 0xF4));
  shade.setColorAt(1.0, QColor(0xD8, 0xD8, 0xD8));
  painter.fillRect(rect(), shade);
  if (FPicture.isNull()) return;
  const QRect area = rect().adjusted(6, 6, -6, -6);
  QSize shown = FPicture.size();
  // Scaling with KeepAspectRatio fits the picture inside the area: a 400 by 200 picture in a 200
  // by 200 area shows at 200 by 100. Smaller pictures keep their own size.
  if (shown.width() > area.width() || shown.height() > area.height()) shown.scale(area.size(), Qt::KeepAspectRatio);
  QRect place(QPoint(0, 0), shown);
  place.moveCenter(area.center());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // A soft shadow under the picture, like a print lying on the background.
  painter.fillRect(place.translated(3, 3), QColor(0, 0, 0, 40));
  // Transparent parts show white, as they are saved.
  painter.fillRect(place, Qt::white);
  painter.drawImage(place, FPicture);
}
