// The drawing tools of the editor view: each one sets up the template object that
// the next drawn object is copied from, and switches the view to drawing its kind.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/rules/toolbar_values.h"
#include "editor/settings/cd_settings.h"
#include "platform/vector/vect_interaction.h"
#include "platform/vector/vect_view.h"

#include <QComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// Colours as the books store them (red in the lowest byte).
constexpr int kBlack = 0;
constexpr int kRed = 255;
constexpr int kYellow = 65535;
constexpr int kWhite = 16777215;

// Style flags of sequence labels: they move but keep their size.
constexpr int kLabelStyle = lc::VectStyle::Selectable | lc::VectStyle::Movable | lc::VectStyle::Visible;

// The size a text box or a sequence label gets from a plain click.
constexpr int kTextClickWidth = 150;
constexpr int kTextClickHeight = 40;
constexpr int kSequenceSize = 20;

void SetTemplateSize(lc::VectObject& t, int width, int height) { t.setCorners(0, 0, width - 1, height - 1); }

// Texts and lines are drawn opaque: without this they would keep the see-through
// look the highlight tool leaves on the template.
void MakeOpaque(lc::VectObject& t) { t.setTransparency(255); }

}  // namespace

bool Tfrmleafcast::PageShown() const { return ievPreview->document().hasPicture(); }

void Tfrmleafcast::ApplyDrawingDefaults() {
  ShowToolDefaults();
  const editor::TcdSettings& settings = *editor::GlobalSettings;
  lc::VectObject& t = ievPreview->document().templateObject();
  t.setFontName(QString::fromStdString(settings.FontName));
  t.setFontHeight(std::clamp(settings.FontSize, 1, lc::kMaxFontSize));
  t.setTextAlign(lc::ViewAlignFromIndex(settings.TextAlign));
  t.setBrushStyle(lc::ViewFillFromIndex(settings.BrushStyle));
  t.setLineColor(settings.LineColor);
  t.setLineWidth(settings.LineWidth);
  t.setHighlight(false);
}

namespace {

// Switches the view to a tool's mode and shows that tool's button down, whether the
// tool was chosen by its button or from the menu. Without a page there is nothing to
// draw on: the tool does nothing and the button of the mode in use stays down.
bool StartTool(Tfrmleafcast& form, int interaction, QToolButton* button) {
  if (!form.PageShown()) {
    if (form.ievPreview->interaction() == lc::VectInteraction::Select) form.btnSelect->setChecked(true);
    return false;
  }
  form.ievPreview->setInteraction(interaction);
  button->setChecked(true);
  return true;
}

}  // namespace

void Tfrmleafcast::actSelectExecute() { StartTool(*this, lc::VectInteraction::Select, btnSelect); }

void Tfrmleafcast::actTextExecute() {
  if (!StartTool(*this, lc::VectInteraction::DrawTextBox, btntext)) return;
  lc::VectObject& t = ievPreview->document().templateObject();
  t.setStyleFlags(lc::VectStyle::All);
  t.setText(QStringLiteral("Remark"));
  ApplyDrawingDefaults();
  cbbBrushStyle->setCurrentIndex(1);
  t.setFontStyle(0);
  t.setBorderColor(kRed);
  t.setBorderStyle(lc::VectLineStyle::Solid);
  t.setBrushColor(kWhite);
  t.setBrushStyle(lc::VectFill::Solid);
  t.setLineStyle(lc::VectLineStyle::Solid);
  t.setLineColor(kBlack);
  t.setTextBackgroundStyle(lc::VectFill::Clear);
  cbbBrushStyle->setCurrentIndex(1);
  SetTemplateSize(t, kTextClickWidth, kTextClickHeight);
  MakeOpaque(t);
}

void Tfrmleafcast::actBlurExecute() {
  if (!StartTool(*this, lc::VectInteraction::DrawPicture, btnblur)) return;
  lc::VectObject& t = ievPreview->document().templateObject();
  t.setStyleFlags(lc::VectStyle::All);
  t.setTransparency(255);
}

void Tfrmleafcast::actArrowHeaderExecute() {
  if (!StartTool(*this, lc::VectInteraction::DrawLine, btnarrowhead)) return;
  lc::VectObject& t = ievPreview->document().templateObject();
  t.setStyleFlags(lc::VectStyle::All);
  t.setHighlight(false);
  t.setEndShape(lc::VectEndShape::Arrow);
  ApplyDrawingDefaults();
  t.setLineColor(kRed);
  t.setLineWidth(4);
  t.setBrushStyle(lc::VectFill::Solid);
  t.setBrushColor(kRed);
  MakeOpaque(t);
}

void Tfrmleafcast::actLineExecute() {
  if (!StartTool(*this, lc::VectInteraction::DrawLine, btnline)) return;
  lc::VectObject& t = ievPreview->document().templateObject();
  t.setStyleFlags(lc::VectStyle::All);
  t.setEndShape(lc::VectEndShape::None);
  ApplyDrawingDefaults();
  t.setLineColor(kRed);
  t.setLineWidth(4);
  MakeOpaque(t);
}

namespace {

// Boxes and ovals start as red outlines 4 pixels wide, unfilled and opaque, over the
// drawing defaults; an oval also keeps a red fill colour for when it is filled.
void StartShapeTool(Tfrmleafcast& form, int interaction, QToolButton* button, bool redFill) {
  if (!StartTool(form, interaction, button)) return;
  lc::VectObject& t = form.ievPreview->document().templateObject();
  t.setStyleFlags(lc::VectStyle::All);
  t.setHighlight(false);
  form.ApplyDrawingDefaults();
  t.setLineColor(kRed);
  t.setLineWidth(4);
  if (redFill) t.setBrushColor(kRed);
  t.setBrushStyle(lc::VectFill::Clear);
  t.setTransparency(255);
  form.cbbBrushStyle->setCurrentIndex(0);
}

}  // namespace

void Tfrmleafcast::actRectangleExecute() { StartShapeTool(*this, lc::VectInteraction::DrawBox, btnRectangle, false); }

void Tfrmleafcast::actOvalExecute() { StartShapeTool(*this, lc::VectInteraction::DrawEllipse, btnoval, true); }

// The defaults switch the highlight off; it is switched on after them, or the tool
// would draw a plain translucent box.
void Tfrmleafcast::actHighLightExecute() {
  if (!StartTool(*this, lc::VectInteraction::DrawBox, btnHighLight)) return;
  lc::VectObject& t = ievPreview->document().templateObject();
  t.setStyleFlags(lc::VectStyle::All);
  ApplyDrawingDefaults();
  t.setHighlight(true);
  t.setLineColor(kYellow);
  t.setBrushColor(kYellow);
  t.setBrushStyle(lc::VectFill::Solid);
  t.setTransparency(120);
  t.setLineWidth(-1);
}

void Tfrmleafcast::actSequenceExecute() {
  if (!StartTool(*this, lc::VectInteraction::DrawLabel, btnSequence)) return;
  const editor::TcdSettings& settings = *editor::GlobalSettings;
  lc::VectObject& t = ievPreview->document().templateObject();
  t.setStyleFlags(kLabelStyle);
  SetTemplateSize(t, kSequenceSize, kSequenceSize);
  t.setLineColor(settings.TextColor);
  t.setLineWidth(settings.BorderSize);
  t.setBrushStyle(settings.IsFill ? lc::VectFill::Solid : lc::VectFill::Clear);
  t.setFontStyle(lc::VectFontStyle::Bold);
  t.setBrushColor(settings.FillColor);
  t.setFontName(QString::fromStdString(settings.TextFontName));
  t.setFontHeight(std::clamp(settings.TextFontSize, 1, lc::kMaxFontSize));
  t.setTransparency(settings.Transparent);
  t.setText(QString::number(FSequenceNo));
  t.setTextAlign(lc::VectAlign::Centre);
}
