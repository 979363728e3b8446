// The zoom of the editor view: the buttons, the track bar and the label, and the
// zoom changes the view makes by itself.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/rules/zoom_steps.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

#include <QLabel>
#include <QSlider>

namespace {

QString ZoomCaption(int zoom) { return QString::number(zoom) + QStringLiteral("%"); }

// The label shows the zoom, and the track bar takes it. The track bar keeps to its
// range; a zoom beyond it is brought back to the track bar's end, so that the view,
// the track bar and the label always agree.
void ShowZoom(Tfrmleafcast& form, double zoom) {
  const int z = lc::RoundZoom(zoom);
  form.lblZoom->setText(ZoomCaption(z));
  form.tbZoom->setValue(z);
  if (form.tbZoom->value() != z) form.tbZoomChange();
}

bool HasPages(const Tfrmleafcast& form) { return form.ievMleft->imageCount() > 0; }

}  // namespace

void Tfrmleafcast::actZoomInExecute() {
  if (!HasPages(*this)) return;
  if (ievPreview->zoom() < lc::kZoomTrackMax) {
    ievPreview->setZoom(ievPreview->zoom() + lc::kZoomButtonStep);
    ShowZoom(*this, ievPreview->zoom());
  }
}

void Tfrmleafcast::actZoomOutExecute() {
  if (!HasPages(*this)) return;
  if (ievPreview->zoom() > lc::kZoomTrackMin) {
    // The view keeps its zoom when this would reach zero or less.
    ievPreview->setZoom(ievPreview->zoom() - lc::kZoomButtonStep);
    ShowZoom(*this, ievPreview->zoom());
  }
}

void Tfrmleafcast::actActualExecute() {
  if (!HasPages(*this)) return;
  ievPreview->fitToWindow();
  ShowZoom(*this, ievPreview->zoom());
}

void Tfrmleafcast::tbZoomChange() {
  if (!HasPages(*this)) return;
  ievPreview->setZoom(tbZoom->value());
  lblZoom->setText(ZoomCaption(lc::RoundZoom(ievPreview->zoom())));
}

void Tfrmleafcast::ievPreviewZoomIn(double zoom) { ShowZoom(*this, zoom); }

void Tfrmleafcast::ievPreviewZoomOut(double zoom) { ShowZoom(*this, zoom); }
