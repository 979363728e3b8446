// The property tool bar over the editor view: what it shows of the selected objects,
// and its handlers, which make each choice the new drawing default and apply it to
// the selection.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/rules/toolbar_values.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/color_swatch.h"
#include "platform/ui/user_dialogs.h"
#include "platform/vector/vect_color.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

constexpr int kRed = 255;
constexpr int kLineWidths[] = {1, 2, 4, 6, 8, 12};

// Runs `change` on every selected object; then their page entries take the change
// at once, the book counts as changed and the view shows it. With nothing selected
// nothing happens.
template <typename Change>
void ChangeSelected(Tfrmleafcast& form, Change change) {
  lc::VectDocument& document = form.ievPreview->document();
  if (document.selectionCount() == 0) return;
  for (int i = 0; i < document.selectionCount(); ++i) change(document.object(document.selectedHandle(i)));
  form.RefreshSelectedVectItems();
  form.FModified = true;
  form.ievPreview->refresh();
}

void ShowFontSize(Tfrmleafcast& form, int size) {
  const QSignalBlocker quiet(form.udSize);
  form.udSize->setValue(size);
}

// The colour dialog opens on the colour its swatch shows. The chosen colour becomes
// the default, goes to the selection and shows in the swatch; a cancelled dialog
// changes nothing.
void ChooseColor(Tfrmleafcast& form, QFrame* swatch, editor::TColor& setting, void (Tfrmleafcast::*apply)(int)) {
  const std::optional<QColor> chosen = form.Dialogs().ColorChoice(&form, lc::ColorFromRgbValue(SwatchColor(swatch)));
  if (!chosen) return;
  const int color = lc::RgbValueFromColor(*chosen);
  setting = color;
  (form.*apply)(color);
  SetSwatchColor(swatch, color);
}

}  // namespace

void Tfrmleafcast::ShowObjectProperties(int h) {
  lc::VectDocument& document = ievPreview->document();
  if (!document.contains(h)) return;
  lc::VectObject& o = document.object(h);
  const int t = o.textAlign();
  if (o.brushStyle() == lc::VectFill::Cross) o.setBrushStyle(lc::VectFill::Clear);
  const int f = o.brushStyle();
  SetSwatchColor(shpBrushColor, o.brushColor());
  SetSwatchColor(shpPenColor, o.lineColor());
  if (o.kind() == lc::VectKind::TextBox) {
    ShowFontSize(*this, o.fontHeight());
    ShowFontName(o.fontName());
    cbbTextAlign->setCurrentIndex(lc::IndexFromViewAlign(t));
  }
  const int fill = lc::IndexFromViewFill(f);
  if (fill >= 0) cbbBrushStyle->setCurrentIndex(fill);
}

void Tfrmleafcast::SetSelFontName(const QString& name) {
  ChangeSelected(*this, [&](lc::VectObject& o) { o.setFontName(name); });
}

void Tfrmleafcast::SetSelFontSize(int height) {
  ChangeSelected(*this, [&](lc::VectObject& o) { o.setFontHeight(height); });
}

void Tfrmleafcast::SetSelTextAlign(int index) {
  const int a = lc::ViewAlignFromIndex(index);
  ChangeSelected(*this, [&](lc::VectObject& o) { o.setTextAlign(a); });
}

// A line takes the colour for its arrow head too.
void Tfrmleafcast::SetSelLineColor(int color) {
  ChangeSelected(*this, [&](lc::VectObject& o) {
    o.setLineColor(color);
    if (o.kind() == lc::VectKind::Line) {
      o.setBrushStyle(lc::VectFill::Solid);
      o.setBrushColor(color);
    }
  });
}

// A highlight draws no outline of its own and is stored by its width of -1; it keeps
// that width, or it would turn into a plain box the next time the page is shown.
void Tfrmleafcast::SetSelLineWidth(int width) {
  ChangeSelected(*this, [&](lc::VectObject& o) {
    if (o.kind() == lc::VectKind::Picture) o.setPictureBorder(true);
    if (!o.highlight()) o.setLineWidth(width);
  });
}

// Fill "Clear" takes the frame off a text box; "Solid" gives it the red frame. An
// arrow head stays filled whatever the fill of the selection.
void Tfrmleafcast::SetSelBrushStyle(int index) {
  const int f = lc::ViewFillFromIndex(index);
  ChangeSelected(*this, [&](lc::VectObject& o) {
    if (o.kind() != lc::VectKind::Line)
      o.setBrushStyle(f);
    else if (o.endShape() == lc::VectEndShape::Arrow)
      o.setBrushStyle(lc::VectFill::Solid);
    if (o.kind() == lc::VectKind::TextBox) {
      o.setTextBackgroundStyle(o.brushStyle());
      if (index != 0) {
        o.setBorderColor(kRed);
        o.setBorderStyle(lc::VectLineStyle::Solid);
      } else {
        o.setBorderStyle(lc::VectLineStyle::None);
      }
    }
  });
}

void Tfrmleafcast::SetSelBrushColor(int color) {
  ChangeSelected(*this, [&](lc::VectObject& o) { o.setBrushColor(color); });
}

// Only the name of an installed font is taken; a typed name that is none changes
// nothing.
void Tfrmleafcast::cbbFontNameChange(const QString& name) {
  const int index = cbbFontName->findText(name, Qt::MatchFixedString);
  if (index < 0) return;
  const QString font = cbbFontName->itemText(index);
  editor::GlobalSettings->FontName = font.toStdString();
  SetSelFontName(font);
}

void Tfrmleafcast::udSizeClick() {
  if (edtFontSize->text().isEmpty()) return;
  const int size = udSize->value();
  editor::GlobalSettings->FontSize = size;
  SetSelFontSize(size);
}

void Tfrmleafcast::btnFontSizeAddClick() {
  const int n = std::min(udSize->value() + lc::kFontSizeStep, lc::kMaxFontSize);
  editor::GlobalSettings->FontSize = n;
  SetSelFontSize(n);
  if (n > 1) btnFontSizeDown->setEnabled(true);
  ShowFontSize(*this, n);
}

void Tfrmleafcast::btnFontSizeDownClick() {
  const int value = udSize->value();
  const int n = value > 1 ? std::max(value - lc::kFontSizeStep, 1) : value;
  editor::GlobalSettings->FontSize = n;
  SetSelFontSize(n);
  if (n <= 1) btnFontSizeDown->setEnabled(false);
  ShowFontSize(*this, n);
}

void Tfrmleafcast::cbbTextAlignChange(int index) {
  editor::GlobalSettings->TextAlign = index;
  SetSelTextAlign(index);
}

void Tfrmleafcast::btnSetLineColorClick() {
  ChooseColor(*this, shpPenColor, editor::GlobalSettings->LineColor, &Tfrmleafcast::SetSelLineColor);
}

void Tfrmleafcast::shpPenColorMouseDown() {
  if (btnSetLineColor->isEnabled()) btnSetLineColorClick();
}

// The width panel opens just under the width button.
void Tfrmleafcast::btnSetLineWidthClick() {
  pnlPixel->adjustSize();
  pnlPixel->move(btnSetLineWidth->mapTo(this, QPoint(0, btnSetLineWidth->height() + 2)));
  pnlPixel->raise();
  pnlPixel->show();
  actSelNextLineWidth->setEnabled(true);
  actSelPreviousLineWidth->setEnabled(true);
}

void Tfrmleafcast::btnPixel1Click(int width) {
  pnlPixel->hide();
  editor::GlobalSettings->LineWidth = width;
  SetSelLineWidth(width);
  actSelNextLineWidth->setEnabled(false);
  actSelPreviousLineWidth->setEnabled(false);
}

namespace {

// Moves the down width button one width along; the ends stay where they are.
void StepWidthButton(Tfrmleafcast& form, int step) {
  if (form.pnlPixel->isHidden()) return;
  const int count = int(std::size(kLineWidths));
  const int* found = std::find(std::begin(kLineWidths), std::end(kLineWidths), form.grpLineWidths->checkedId());
  if (found == std::end(kLineWidths)) return;
  const int next = std::clamp(int(found - std::begin(kLineWidths)) + step, 0, count - 1);
  form.grpLineWidths->button(kLineWidths[next])->setChecked(true);
}

}  // namespace

void Tfrmleafcast::actSelNextLineWidthExecute() { StepWidthButton(*this, 1); }

void Tfrmleafcast::actSelPreviousLineWidthExecute() { StepWidthButton(*this, -1); }

void Tfrmleafcast::cbbBrushStyleChange(int index) {
  editor::GlobalSettings->BrushStyle = index;
  SetSelBrushStyle(index);
}

void Tfrmleafcast::btnSetBrushColorClick() {
  ChooseColor(*this, shpBrushColor, editor::GlobalSettings->BrushColor, &Tfrmleafcast::SetSelBrushColor);
}
