// The drawing defaults of the settings as the property tool bar shows them.
#include "editor/frmleafcast.h"

#include "editor/color_swatch.h"
#include "editor/settings/cd_settings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

void Tfrmleafcast::FillFontList(QComboBox* box) {
  box->clear();
  for (const QString& family : QFontDatabase::families())
    if (!family.startsWith(QLatin1Char('@')))
      box->addItem(family);
}

void Tfrmleafcast::ShowToolDefaults() {
  const editor::TcdSettings& settings = *editor::GlobalSettings;
  cbbFontName->setCurrentIndex(
      cbbFontName->findText(QString::fromStdString(settings.FontName), Qt::MatchFixedString));
  {
    // Showing a size is not choosing one.
    const QSignalBlocker quiet(udSize);
    udSize->setValue(settings.FontSize);
  }
  cbbTextAlign->setCurrentIndex(settings.TextAlign);
  SetSwatchColor(shpPenColor, settings.LineColor);
  // A width without a button leaves the buttons as they are.
  for (QToolButton* button : {btnPixel1, btnPixel2, btnPixel4, btnPixel6, btnPixel8, btnPixel12})
    if (grpLineWidths->id(button) == settings.LineWidth)
      button->setChecked(true);
}

void Tfrmleafcast::ShowDrawingDefaults() {
  ShowToolDefaults();
  const editor::TcdSettings& settings = *editor::GlobalSettings;
  cbbBrushStyle->setCurrentIndex(settings.BrushStyle);
  SetSwatchColor(shpBrushColor, settings.BrushColor);
}
