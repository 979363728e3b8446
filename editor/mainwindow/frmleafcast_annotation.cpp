// Wires the annotation editor into the main window: the tools, the editor view's
// events, the zoom controls, the property tool bar and the edit commands.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/rules/toolbar_values.h"
#include "editor/rules/zoom_steps.h"
#include "editor/widgets/press_filter.h"
#include "platform/vector/vect_clipboard.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

// Each action is tied to its handler, the editor view's signals to the frame's handlers, the zoom
// slider to the view, and the property tool bar's widgets to their handlers. It reads widgets that
// CreateCenter and CreateToolBar make, so it must run after them.
void Tfrmleafcast::ConnectAnnotationEditor() {
  using F = Tfrmleafcast;
  // Each action is paired with a pointer to its no-argument handler, so adding a command takes one
  // row here.
  const std::pair<QAction*, void (F::*)()> commands[] = {
      {actSelect, &F::actSelectExecute},
      {actText, &F::actTextExecute},
      {actBlur, &F::actBlurExecute},
      {actArrowHeader, &F::actArrowHeaderExecute},
      {actLine, &F::actLineExecute},
      {actRectangle, &F::actRectangleExecute},
      {actOval, &F::actOvalExecute},
      {actHighLight, &F::actHighLightExecute},
      {actSequence, &F::actSequenceExecute},
      {actZoomIn, &F::actZoomInExecute},
      {actZoomOut, &F::actZoomOutExecute},
      {actActual, &F::actActualExecute},
      {actSelNextLineWidth, &F::actSelNextLineWidthExecute},
      {actSelPreviousLineWidth, &F::actSelPreviousLineWidthExecute},
      {actSelectAll, &F::actSelectAllExecute},
      {actUnselectAll, &F::actUnselectAllExecute},
      {actCopy, &F::actCopyExecute},
      {actCut, &F::actCutExecute},
      {actPaste, &F::actPasteExecute},
      {actDeleteObj, &F::actDeleteObjExecute},
      {actClearObj, &F::actClearObjExecute},
  };
  // QAction::triggered carries a checked flag; Qt lets it reach these handlers, which take no
  // argument, by dropping that flag.
  for (const auto& [action, handler] : commands) connect(action, &QAction::triggered, this, handler);

  // The view's events go to the frame's handlers one for one; selectionChanged arrives as
  // ievPreviewSelectObject.
  connect(ievPreview, &lc::VectView::mouseDown, this, &F::ievPreviewMouseDown);
  connect(ievPreview, &lc::VectView::mouseUp, this, &F::ievPreviewMouseUp);
  connect(ievPreview, &lc::VectView::newObject, this, &F::ievPreviewNewObject);
  connect(ievPreview, &lc::VectView::objectMoveResize, this, &F::ievPreviewObjectMoveResize);
  connect(ievPreview, &lc::VectView::objectTextEdited, this, &F::ievPreviewObjectTextEdited);
  connect(ievPreview, &lc::VectView::selectionChanged, this, &F::ievPreviewSelectObject);
  connect(ievPreview, &lc::VectView::progress, this, &F::ievPreviewProgress);
  connect(ievPreview, &lc::VectView::zoomIn, this, &F::ievPreviewZoomIn);
  connect(ievPreview, &lc::VectView::zoomOut, this, &F::ievPreviewZoomOut);
  // The view gets the bounds from zoom_steps, the same named limits the zoom track uses.
  ievPreview->setZoomLimits(lc::kZoomTrackMin, lc::kZoomTrackMax);
  // QSlider::valueChanged also fires when code calls setValue, not only when the user drags.
  connect(tbZoom, &QSlider::valueChanged, this, &F::tbZoomChange);

  // The tool bar reacts to the user's choices only, not to what it is shown.
  connect(cbbFontName, &QComboBox::textActivated, this, &F::cbbFontNameChange);
  // This replaces the 1 to 999 range that CreateToolBar set.
  udSize->setRange(1, lc::kMaxFontSize);
  // With tracking off, typing 1 then 2 emits one value, 12, when editing finishes, and not 1
  // first.
  udSize->setKeyboardTracking(false);
  connect(udSize, &QSpinBox::valueChanged, this, &F::udSizeClick);
  connect(btnFontSizeAdd, &QToolButton::clicked, this, &F::btnFontSizeAddClick);
  connect(btnFontSizeDown, &QToolButton::clicked, this, &F::btnFontSizeDownClick);
  // activated fires only on a user choice; setting the index from code does not call the handler.
  connect(cbbTextAlign, &QComboBox::activated, this, &F::cbbTextAlignChange);
  connect(btnSetLineColor, &QToolButton::clicked, this, &F::btnSetLineColorClick);
  // The swatch is a plain frame with no click signal, so a filter catches a press on it and calls
  // the handler.
  new PressFilter(shpPenColor, [this] { shpPenColorMouseDown(); });
  connect(btnSetLineWidth, &QToolButton::clicked, this, &F::btnSetLineWidthClick);
  // Every line-width button reports through the group's idClicked, so one handler gets the
  // button's id.
  connect(grpLineWidths, &QButtonGroup::idClicked, this, &F::btnPixel1Click);
  connect(cbbBrushStyle, &QComboBox::activated, this, &F::cbbBrushStyleChange);
  connect(btnSetBrushColor, &QToolButton::clicked, this, &F::btnSetBrushColorClick);
  actSelNextLineWidth->setEnabled(false);
  actSelPreviousLineWidth->setEnabled(false);

  // Paste is offered while the clipboard holds objects, whoever put them there.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { actPaste->setEnabled(PageShown() && lc::VectClipboardHasObjects()); });
}
