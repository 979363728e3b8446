// The centre of the main window: the editor view with its drawing-tool panel, property
// tool bar and demo label, and the tabs below it; and how the frame's mouse handlers
// are wired.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/widgets/action_button.h"
#include "editor/widgets/named.h"
#include "editor/widgets/tool_glyphs.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// autoFillBackground makes the frame paint its palette's background, so a colour shown in the 16
// by 16 box comes from its palette.
QFrame* Swatch(QWidget* parent, const char* name) {
  auto* swatch = Named(new QFrame(parent), name);
  swatch->setFrameShape(QFrame::Box);
  swatch->setFixedSize(16, 16);
  swatch->setAutoFillBackground(true);
  return swatch;
}

}  // namespace

// Gives an auto-raised, icon-only button with 22 pixel icons. When an action is given, the button
// copies its tool tip and is bound to it. With a null action, the caller sets the tool tip and
// connects the click.
QToolButton* Tfrmleafcast::ImageButton(const char* name, QAction* action, const QIcon& icon, QWidget* parent) {
  auto* button = Named(new QToolButton(parent), name);
  button->setIcon(icon);
  button->setIconSize(QSize(22, 22));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  if (action) {
    button->setToolTip(action->toolTip());
    BindToAction(button, action);
  }
  return button;
}

// Only the view, which takes all spare height, and the tab control are in the column. The demo
// label, tool panel and property bar are children of the view, not of the layout, so they float
// over it. LayOutEditorOverlays places them.
void Tfrmleafcast::CreateCenter() {
  pnlCenter = Named(new QWidget(this), "pnlCenter");
  auto* column = new QVBoxLayout(pnlCenter);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);

  ievPreview = Named(new lc::VectView(pnlCenter), "ievPreview");
  ievPreview->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is looked up only when the user asks for it, so pmPreview need only exist by then. It
  // opens at the cursor rather than at the position the signal carries.
  connect(ievPreview, &QWidget::customContextMenuRequested, this, [this] { pmPreview->popup(QCursor::pos()); });
  column->addWidget(ievPreview, 1);

  // Its position comes from LayOutEditorOverlays. A mouse release on it is turned into
  // DemoRequested by eventFilter.
  lbdemo = Named(new QLabel("Click to see demo", ievPreview), "lbdemo");
  lbdemo->setCursor(Qt::PointingHandCursor);
  QFont demoFont = lbdemo->font();
  demoFont.setPointSize(14);
  demoFont.setUnderline(true);
  lbdemo->setFont(demoFont);
  lbdemo->setStyleSheet(QStringLiteral("color: #1a5fb4;"));

  // These three steps come after the view is made, because the tool panel and the property bar are
  // parented to it and the tabs are added below it.
  CreateLeftTool();
  CreateToolBar();
  CreatePageTabs();
  column->addWidget(pgc1);
}

void Tfrmleafcast::CreateLeftTool() {
  pnlLeftTool = Named(new QFrame(ievPreview), "pnlLeftTool");
  pnlLeftTool->setFrameShape(QFrame::StyledPanel);
  pnlLeftTool->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(pnlLeftTool);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);

  // Exclusive, so checking one tool button unchecks the previous one; the Select button starts
  // checked.
  grpDrawingTools = new QButtonGroup(this);
  grpDrawingTools->setExclusive(true);
  // Button points at the member field, so the loop below can store each new button in its named
  // field.
  struct Tool {
    QToolButton** Button;
    const char* Name;
    QAction* Action;
    ToolGlyph Glyph;
  };
  const Tool tools[] = {
      {&btnSelect, "btnSelect", actSelect, ToolGlyph::Select},
      {&btntext, "btntext", actText, ToolGlyph::Text},
      {&btnblur, "btnblur", actBlur, ToolGlyph::Blur},
      {&btnarrowhead, "btnarrowhead", actArrowHeader, ToolGlyph::Arrow},
      {&btnline, "btnline", actLine, ToolGlyph::Line},
      {&btnRectangle, "btnRectangle", actRectangle, ToolGlyph::Rectangle},
      {&btnoval, "btnoval", actOval, ToolGlyph::Oval},
      {&btnHighLight, "btnHighLight", actHighLight, ToolGlyph::HighLight},
      {&btnSequence, "btnSequence", actSequence, ToolGlyph::Sequence},
  };
  for (const Tool& tool : tools) {
    QToolButton* button = ImageButton(tool.Name, tool.Action, ToolIcon(tool.Glyph), pnlLeftTool);
    button->setCheckable(true);
    grpDrawingTools->addButton(button);
    column->addWidget(button);
    *tool.Button = button;
  }
  btnSelect->setChecked(true);

  auto* line = new QFrame(pnlLeftTool);
  line->setFrameShape(QFrame::HLine);
  column->addWidget(line);
  // Whatever its glyph shows, this button runs actActual.
  btnacture = ImageButton("btnacture", actActual, ToolIcon(ToolGlyph::Fit), pnlLeftTool);
  // It has no action; its click reaches btnfitClick through ConnectFrameHandlers.
  btnfit = ImageButton("btnfit", nullptr, ToolIcon(ToolGlyph::ActualSize), pnlLeftTool);
  btnfit->setToolTip(QStringLiteral("Actual size (100%)"));
  column->addWidget(btnacture);
  column->addWidget(btnfit);
  // Resizing the panel to its hint now gives it a size before the first layout pass.
  pnlLeftTool->adjustSize();
}

void Tfrmleafcast::CreateToolBar() {
  pnlToolBar = Named(new QFrame(ievPreview), "pnlToolBar");
  pnlToolBar->setFrameShape(QFrame::StyledPanel);
  pnlToolBar->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(pnlToolBar);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(3);

  lblFont = Named(new QLabel("Font:", pnlToolBar), "lblFont");
  cbbFontName = Named(new QComboBox(pnlToolBar), "cbbFontName");
  cbbFontName->setEditable(true);
  // Long family names must not push the bar's last buttons out of the view.
  cbbFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The combo is sized for 14 characters, whatever the longest family name is.
  cbbFontName->setMinimumContentsLength(14);
  // Text typed into the editable combo is never added to its list.
  cbbFontName->setInsertPolicy(QComboBox::NoInsert);
  udSize = Named(new QSpinBox(pnlToolBar), "udSize");
  udSize->setRange(1, 999);
  udSize->setValue(1);
  // The spin box's own line edit gets a name, so it can be found by that name like the other
  // widgets.
  edtFontSize = Named(udSize->findChild<QLineEdit*>(), "edtFontSize");
  btnFontSizeAdd = ImageButton("btnFontSizeAdd", nullptr, ToolIcon(ToolGlyph::FontLarger), pnlToolBar);
  btnFontSizeAdd->setToolTip(QStringLiteral("Larger font"));
  btnFontSizeDown = ImageButton("btnFontSizeDown", nullptr, ToolIcon(ToolGlyph::FontSmaller), pnlToolBar);
  btnFontSizeDown->setToolTip(QStringLiteral("Smaller font"));

  // The ampersand makes A the mnemonic; the buddy makes Alt+A focus the combo.
  lblTextAlign = Named(new QLabel("Text &Align:", pnlToolBar), "lblTextAlign");
  cbbTextAlign = Named(new QComboBox(pnlToolBar), "cbbTextAlign");
  // The index that activated passes on is 0 for Left, 1 for Center and 2 for Right.
  cbbTextAlign->addItems({"Left", "Center", "Right"});
  cbbTextAlign->setToolTip(QStringLiteral("Set label text align"));
  lblTextAlign->setBuddy(cbbTextAlign);

  btnSetLineColor = ImageButton("btnSetLineColor", nullptr, ToolIcon(ToolGlyph::LineColor), pnlToolBar);
  btnSetLineColor->setToolTip(QStringLiteral("Line colour"));
  shpPenColor = Swatch(pnlToolBar, "shpPenColor");
  btnSetLineWidth = ImageButton("btnSetLineWidth", nullptr, ToolIcon(ToolGlyph::LineWidth), pnlToolBar);

  lblFillType = Named(new QLabel("Fill T&ype:", pnlToolBar), "lblFillType");
  cbbBrushStyle = Named(new QComboBox(pnlToolBar), "cbbBrushStyle");
  // Index 0 is Clear and 1 is Solid.
  cbbBrushStyle->addItems({"Clear", "Solid"});
  cbbBrushStyle->setToolTip(QStringLiteral("Set label text align"));
  lblFillType->setBuddy(cbbBrushStyle);
  btnSetBrushColor = ImageButton("btnSetBrushColor", nullptr, ToolIcon(ToolGlyph::FillColor), pnlToolBar);
  btnSetBrushColor->setToolTip(QStringLiteral("Fill colour"));
  shpBrushColor = Swatch(pnlToolBar, "shpBrushColor");

  // The widgets appear left to right in this order.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           lblFont, cbbFontName, udSize, btnFontSizeAdd, btnFontSizeDown, lblTextAlign, cbbTextAlign, btnSetLineColor,
           shpPenColor, btnSetLineWidth, lblFillType, cbbBrushStyle, btnSetBrushColor, shpBrushColor})
    row->addWidget(widget);
  // The stretch keeps the widgets packed at the left edge when the bar is wider than they need.
  row->addStretch(1);
}

void Tfrmleafcast::CreatePageTabs() {
  pgc1 = Named(new QTabWidget(pnlCenter), "pgc1");
  // The tab area keeps a fixed 150 pixels, so the view above takes every change in window height.
  pgc1->setFixedHeight(150);

  tsDesc = Named(new QWidget(pgc1), "tsDesc");
  auto* desc = new QVBoxLayout(tsDesc);
  // The selected page's description, where a user looks for it; the narration dialog
  // edits the same text.
  mmoDescription = Named(new QPlainTextEdit(tsDesc), "mmoDescription");
  desc->addWidget(mmoDescription);
  pgc1->addTab(tsDesc, "Description");

  tsAttachment = Named(new QWidget(pgc1), "tsAttachment");
  auto* attach = new QHBoxLayout(tsAttachment);
  lvAttach = Named(new QTreeWidget(tsAttachment), "lvAttach");
  // The attachment code reads column 1 as the type and column 2 as the path, so this order must
  // stay.
  lvAttach->setColumnCount(3);
  lvAttach->setHeaderLabels({"Title", "Type", "Path"});
  lvAttach->setColumnWidth(0, 200);
  lvAttach->setColumnWidth(1, 100);
  lvAttach->setColumnWidth(2, 340);
  lvAttach->setRootIsDecorated(false);
  // Extended selection lets Remove delete several rows at once.
  lvAttach->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvAttach->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The rows cannot be edited in place, so only Add, Remove and Clear change the list.
  lvAttach->setEditTriggers(QAbstractItemView::NoEditTriggers);
  attach->addWidget(lvAttach, 1);
  auto* buttons = Named(new QWidget(tsAttachment), "pnlAttachButtons");
  auto* buttonColumn = new QVBoxLayout(buttons);
  buttonColumn->setContentsMargins(0, 0, 0, 0);
  btnAddAttach = Named(new QPushButton("Add", buttons), "btnAddAttach");
  btnRemoveAttach = Named(new QPushButton("Remove", buttons), "btnRemoveAttach");
  btnClearAttach = Named(new QPushButton("Clear", buttons), "btnClearAttach");
  // The buttons go through the attachment actions, whose triggered signals
  // ConnectAttachmentHandlers connects.
  BindToAction(btnAddAttach, actAddAttach);
  BindToAction(btnRemoveAttach, actRemoveAttach);
  BindToAction(btnClearAttach, actClearAttach);
  for (QPushButton* button : {btnAddAttach, btnRemoveAttach, btnClearAttach}) buttonColumn->addWidget(button);
  buttonColumn->addStretch(1);
  attach->addWidget(buttons);
  pgc1->addTab(tsAttachment, "References and Attachment");

  tsCode = Named(new QWidget(pgc1), "tsCode");
  auto* code = new QHBoxLayout(tsCode);
  mmoCode = Named(new QPlainTextEdit(tsCode), "mmoCode");
  mmoCode->setReadOnly(true);
  code->addWidget(mmoCode, 1);
  // No click handler is connected to this button here.
  btnCopy = Named(new QToolButton(tsCode), "btnCopy");
  btnCopy->setText(QStringLiteral("Copy"));
  btnCopy->setIcon(ToolIcon(ToolGlyph::Copy));
  btnCopy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  code->addWidget(btnCopy, 0, Qt::AlignTop);
  pgc1->addTab(tsCode, "Embed Code");
}

// The property tool bar and the drawing tools lie in strips the page never enters, kept
// whether they show or not: they cover no part of the page, and the page does not jump
// when they come and go.
void Tfrmleafcast::LayOutEditorOverlays() {
  // The overlays are placed against the view's contents rectangle, inside its frame.
  const QRect area = ievPreview->contentsRect();
  const int top = pnlToolBar->sizeHint().height();
  const QSize tools = pnlLeftTool->sizeHint();
  // The view is told how wide the left strip and how tall the top strip are, the room the panels
  // take.
  ievPreview->reserveEdges(tools.width(), top);
  pnlToolBar->setGeometry(area.left(), area.top(), area.width(), top);
  // The tool panel's height is cut to fit under the bar. With a 300 pixel area, a 30 pixel bar and
  // a 320 pixel hint it gets 270; with a 20 pixel area it gets 0, never a negative height.
  pnlLeftTool->setGeometry(area.left(), area.top() + top, tools.width(),
                           qMin(tools.height(), qMax(0, area.height() - top)));
  lbdemo->adjustSize();
  const QRect page = ievPreview->viewport()->geometry();
  // The label is centred across the viewport and placed a third of the way down. With a viewport
  // at x 40, 600 wide, and a label 160 wide, it sits at x 40 + 220 = 260.
  lbdemo->move(page.left() + (page.width() - lbdemo->width()) / 2, page.top() + page.height() / 3);
}

void Tfrmleafcast::ConnectFrameHandlers() {
  connect(tmrVisibleLeft, &QTimer::timeout, this, &Tfrmleafcast::tmrVisibleLeftTimer);
  connect(btnfit, &QToolButton::clicked, this, &Tfrmleafcast::btnfitClick);
  connect(SpeedButton1, &QToolButton::clicked, this, &Tfrmleafcast::SpeedButton1Click);
  connect(ievMleft, &lc::ThumbListView::mouseMovedOver, this, &Tfrmleafcast::ievMleftMouseMove);

  // Moving over these panels (or over a part of them that does not take the mouse
  // itself) reaches the frame handlers; so does the editor view's own surface.
  for (QWidget* watched : {static_cast<QWidget*>(pnlRight), static_cast<QWidget*>(pgc1), static_cast<QWidget*>(clbr6),
                           ievPreview->viewport()}) {
    // With tracking on, MouseMove reaches the filter even when no button is held.
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
  }
  // These widgets are watched only for Leave, Enter, Resize, Show, Hide or release, so they need
  // no mouse tracking.
  ievPreview->installEventFilter(this);
  pnlToolBar->installEventFilter(this);
  lbdemo->installEventFilter(this);
  pnlLeftTool->installEventFilter(this);
}

bool Tfrmleafcast::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      // A move is passed on only for the four tracked widgets; moves over any other watched widget
      // are ignored.
      if (watched == pnlRight)
        pnlRightMouseMove();
      else if (watched == pgc1)
        pgc1MouseMove();
      else if (watched == clbr6)
        clbr6MouseMove();
      else if (watched == ievPreview->viewport())
        ievPreviewMouseMove();
      break;
    // The drawing tools and the property bar lie in the view's strips beside the page: the
    // pointer on them is still over the editor view. Only leaving the view as a whole arms
    // the timer, and coming onto the tools from elsewhere holds it, so the tools stay while
    // they are used.
    case QEvent::Leave:
      // Leaving the view as a whole calls the leave handler. Leaving only its viewport, for
      // example onto a strip, redraws the vector items instead.
      if (watched == ievPreview)
        ievPreviewMouseLeave();
      else if (watched == ievPreview->viewport())
        RefreshAllVectItems();
      break;
    case QEvent::Enter:
      // Entering the tool panel stops the timer, which leaving the view may have started.
      if (watched == pnlLeftTool) tmrVisibleLeft->stop();
      break;
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // The overlays are placed again whenever the view or the bar changes size or shows or hides.
      if (watched == ievPreview || watched == pnlToolBar) LayOutEditorOverlays();
      break;
    case QEvent::MouseButtonRelease:
      // Any mouse button released on the label asks for the demo.
      if (watched == lbdemo) emit DemoRequested();
      break;
    default:
      break;
  }
  // No case returns true; every event is passed on to the base class after the frame reacts to it.
  return QMainWindow::eventFilter(watched, event);
}
