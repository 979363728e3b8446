// Which commands and tool-bar controls are available, from the book and the selection.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/settings/cd_settings.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_clipboard.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

// Disables every property control, then enables the union of what each selected kind can edit. For
// example, a Line plus a Box enables line colour, line width, brush style and brush colour.
void Tfrmleafcast::UpdateObjectToolbar() {
  using Controls = std::initializer_list<QWidget*>;
  const Controls fontControls = {cbbFontName, edtFontSize, udSize, btnFontSizeAdd, btnFontSizeDown, cbbTextAlign};
  for (QWidget* control : fontControls) control->setEnabled(false);
  for (QWidget* control : Controls{btnSetLineWidth, cbbBrushStyle, btnSetLineColor, btnSetBrushColor})
    control->setEnabled(false);
  // The hint shows the default width from the settings, not the selection's: a width of 4 gives "4
  // Pixel".
  btnSetLineWidth->setToolTip(QString::number(editor::GlobalSettings->LineWidth) + QStringLiteral(" Pixel"));

  const lc::VectDocument& document = ievPreview->document();
  for (int i = 0; i < document.selectionCount(); ++i) {
    const int handle = document.selectedHandle(i);
    // A selected handle no longer in the document is skipped rather than read.
    if (!document.contains(handle)) continue;
    switch (document.object(handle).kind()) {
      case lc::VectKind::Line:
        btnSetLineColor->setEnabled(true);
        btnSetLineWidth->setEnabled(true);
        break;
      case lc::VectKind::Box:
      case lc::VectKind::Ellipse:
        for (QWidget* control : Controls{btnSetLineColor, btnSetLineWidth, cbbBrushStyle, btnSetBrushColor})
          control->setEnabled(true);
        break;
      case lc::VectKind::TextBox:
        for (QWidget* control : fontControls) control->setEnabled(true);
        for (QWidget* control : Controls{btnSetLineColor, cbbBrushStyle, btnSetBrushColor}) control->setEnabled(true);
        break;
      // Other kinds enable nothing.
      default:
        break;
    }
  }
}

// The actions follow the view's document. Clear, Select All and Unselect All need any object, and
// Cut, Copy and Delete need a selection. Paste depends on the clipboard and a shown page, not on
// this document.
void Tfrmleafcast::UpdateEditActions() {
  const lc::VectDocument& document = ievPreview->document();
  const bool hasObjects = document.objectCount() > 0;
  const bool hasSelection = document.selectionCount() > 0;
  actClearObj->setEnabled(hasObjects);
  // Objects copied on one page can be pasted on any other, for as long as the
  // clipboard holds them.
  actPaste->setEnabled(PageShown() && lc::VectClipboardHasObjects());
  actSelectAll->setEnabled(hasObjects);
  actUnselectAll->setEnabled(hasObjects);
  for (QAction* action : {actCut, actCopy, actDeleteObj}) action->setEnabled(hasSelection);
}
