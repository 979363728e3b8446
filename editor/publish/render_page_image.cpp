/*
 * Flattens one page: RenderPageImage takes the picture out of the view so RenderPageInPlace can
 * burn the objects into it unshared, then saves it as a scratch file.
 */
#include "editor/publish/render_page_image.h"

#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_document.h"
#include "platform/vector/vect_painter.h"

#include <stdexcept>

namespace {

constexpr int kPageQuality = 100;

}  // namespace

QImage RenderPageImage(lc::VectDocument& view, const QString& target) {
  QImage page = view.picture();
  // The view lets go of the picture, so painting into it copies nothing.
  view.setPicture(QImage());
  RenderPageInPlace(page, view, target);
  return page;
}

void RenderPageInPlace(QImage& page, const lc::VectDocument& objects, const QString& target) {
  // A view already passed through RenderPageImage holds a null picture, so a second call on it
  // throws here.
  if (page.isNull()) throw std::runtime_error("The page " + target.toStdString() + " has no picture to render");
  lc::BurnVectObjects(page, objects);
  lc::SavePicture(page, target, kPageQuality, lc::PictureFile::Scratch);
}
