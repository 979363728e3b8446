// The drawing defaults of the settings as the property tool bar shows them.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/settings/cd_settings.h"
#include "editor/widgets/color_swatch.h"
#include "editor/widgets/shown_font.h"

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
    if (!family.startsWith(QLatin1Char('@'))) box->addItem(family);
}

// A stored name that is no installed font shows the font drawn in its place; the stored
// name itself stays until the user picks a font.
void Tfrmleafcast::ShowFontName(const QString& stored) {
  const QString shown = ShownFontFamily(stored);
  const int index = cbbFontName->findText(shown, Qt::MatchFixedString);
  if (index >= 0)
    cbbFontName->setCurrentIndex(index);
  else
    cbbFontName->setEditText(shown);
}

void Tfrmleafcast::ShowToolDefaults() {
  const editor::TcdSettings& settings = *editor::GlobalSettings;
  ShowFontName(QString::fromStdString(settings.FontName));
  {
    // Showing a size is not choosing one.
    const QSignalBlocker quiet(udSize);
    udSize->setValue(settings.FontSize);
  }
  cbbTextAlign->setCurrentIndex(settings.TextAlign);
  SetSwatchColor(shpPenColor, settings.LineColor);
  // A width without a button leaves the buttons as they are.
  for (QToolButton* button : {btnPixel1, btnPixel2, btnPixel4, btnPixel6, btnPixel8, btnPixel12})
    if (grpLineWidths->id(button) == settings.LineWidth) button->setChecked(true);
}

void Tfrmleafcast::ShowDrawingDefaults() {
  ShowToolDefaults();
  const editor::TcdSettings& settings = *editor::GlobalSettings;
  cbbBrushStyle->setCurrentIndex(settings.BrushStyle);
  SetSwatchColor(shpBrushColor, settings.BrushColor);
}
