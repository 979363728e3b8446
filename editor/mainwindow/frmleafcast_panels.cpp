// The frame of the main window: the top tool bar, the page column, the transition panel,
// the zoom and status bar, and the floating line-width panel.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/rules/effect_lists.h"
#include "editor/widgets/action_button.h"
#include "editor/widgets/app_title.h"
#include "editor/widgets/click_list_box.h"
#include "editor/widgets/named.h"
#include "editor/widgets/tool_glyphs.h"
#include "editor/widgets/up_down_box.h"
#include "platform/flash/movie_view.h"
#include "platform/thumbs/thumb_list_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a frame parented to `parent`, with a styled-panel border. The Qt parent owns it and
// deletes it with the window.
QFrame* NewPanel(QWidget* parent, const char* name) {
  auto* panel = Named(new QFrame(parent), name);
  panel->setFrameShape(QFrame::StyledPanel);
  return panel;
}

// Builds a flat top-bar button: the caption sits beside a 24-pixel standard icon from the parent's
// style, and the button is only raised while hovered. With a null `action` the button is left
// unbound.
QToolButton* TopButton(QWidget* parent, const char* name, const QString& caption, QAction* action,
                       QStyle::StandardPixmap icon) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(caption);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(24, 24));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  if (action) BindToAction(button, action);
  return button;
}

// The right panel's design width.
constexpr int kRightPanelWidth = 185;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = Named(new QLabel(caption, parent), name);
  return label;
}

}  // namespace

// The five command buttons line up at the left. The stretch after them pushes SpeedButton1 to the
// right edge, however wide the window is.
void Tfrmleafcast::CreateTopBar() {
  pnlTop = NewPanel(this, "pnlTop");
  auto* row = new QHBoxLayout(pnlTop);
  row->setContentsMargins(6, 3, 6, 3);
  btnFromWord = TopButton(pnlTop, "btnFromWord", "&Import PDF", actOpenPDF, QStyle::SP_DialogOpenButton);
  btnPreview = TopButton(pnlTop, "btnPreview", "&Preview", actSelectTemplate, QStyle::SP_MediaPlay);
  btnPublish = TopButton(pnlTop, "btnPublish", "&Publish", actPublish, QStyle::SP_DialogSaveButton);
  btnOption = TopButton(pnlTop, "btnOption", "&Settings", actOption, QStyle::SP_FileDialogDetailedView);
  btnRecordaudio = TopButton(pnlTop, "btnRecordaudio", "&Record Audio", actRecord, QStyle::SP_MediaVolume);
  // Passing nullptr for the action leaves this button unbound here, so clicking it runs no action
  // of this window.
  SpeedButton1 =
      TopButton(pnlTop, "SpeedButton1", QString::fromUtf8(kProductButtonCaption), nullptr, QStyle::SP_DriveNetIcon);
  // A plain braced list works here because every element is a QToolButton*, so the
  // initializer_list type can be deduced.
  for (QToolButton* button : {btnFromWord, btnPreview, btnPublish, btnOption, btnRecordaudio}) row->addWidget(button);
  row->addStretch(1);
  row->addWidget(SpeedButton1);
}

// The thumbnail list fills a fixed 185-pixel column with no margins.
void Tfrmleafcast::CreateLeftPanel() {
  pnlLeft = NewPanel(this, "pnlLeft");
  pnlLeft->setFixedWidth(185);
  auto* column = new QVBoxLayout(pnlLeft);
  column->setContentsMargins(0, 0, 0, 0);
  ievMleft = Named(new lc::ThumbListView(pnlLeft), "ievMleft");
  ievMleft->setContextMenuPolicy(Qt::CustomContextMenu);
  // The lambda reads pmleft only when a right click arrives, so the menu need only exist by then,
  // not when the panel is built. It pops up at the global cursor position.
  connect(ievMleft, &QWidget::customContextMenuRequested, this, [this] { pmleft->popup(QCursor::pos()); });
  column->addWidget(ievMleft);
}

void Tfrmleafcast::CreateRightPanel() {
  pnlRight = NewPanel(this, "pnlRight");
  // At least its design width and whatever its heading and buttons need (the layout sees
  // to that, also for texts from the language file); a larger window gives it a share of
  // the extra width, so fewer effect names need a second line.
  pnlRight->setMaximumWidth(2 * kRightPanelWidth);
  auto* column = new QVBoxLayout(pnlRight);
  column->setContentsMargins(4, 4, 4, 4);

  grpEffectPreview = Named(new QGroupBox("Preview image transition effects", pnlRight), "grpEffectPreview");
  auto* preview = new QVBoxLayout(grpEffectPreview);
  preview->setContentsMargins(2, 2, 2, 2);
  flsEffect = Named(new MovieView(grpEffectPreview), "flsEffect");
  // The transition preview keeps a fixed 130-pixel height, so all extra height goes to the effect
  // list below it.
  flsEffect->setFixedHeight(130);
  preview->addWidget(flsEffect);
  column->addWidget(grpEffectPreview);

  lstEffectLists = Named(new ClickListBox(pnlRight), "lstEffectLists");
  lstEffectLists->addItems(TransitionEffectNames());
  // Long effect names wrap inside the panel rather than hide behind its edge.
  lstEffectLists->setWordWrap(true);
  lstEffectLists->setTextElideMode(Qt::ElideNone);
  lstEffectLists->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstEffectLists->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  lstEffectLists->setResizeMode(QListView::Adjust);
  // 185 - 8 = 177 leaves room for the column's 4-pixel margins on each side, so the list still
  // fits inside the design width.
  lstEffectLists->setMinimumWidth(kRightPanelWidth - 8);
  // Stretch factor 1 gives the effect list all spare vertical space in the column.
  column->addWidget(lstEffectLists, 1);

  lblTransitionTime = NewLabel(pnlRight, "lblTransitionTime", "Image transition time:");
  cbbTransitionTime = Named(new QComboBox(pnlRight), "cbbTransitionTime");
  cbbTransitionTime->addItems(TransitionTimeNames());
  // Index 1 makes the second entry of TransitionTimeNames the starting transition time.
  cbbTransitionTime->setCurrentIndex(1);
  column->addWidget(lblTransitionTime);
  column->addWidget(cbbTransitionTime);

  lblRetainTime = NewLabel(pnlRight, "lblRetainTime", "Retain time:");
  udTime = Named(new UpDownBox(pnlRight), "udTime");
  // The retain time runs from 2 to 3600 seconds and starts at 3.
  udTime->setRange(2, 3600);
  udTime->setValue(3);
  // The edit of the up-down carries its own name, as the two are addressed apart.
  edttime = Named(udTime->findChild<QLineEdit*>(), "edttime");
  lblSeconds = NewLabel(pnlRight, "lblSeconds", "(Seconds)");
  auto* retain = new QHBoxLayout;
  retain->addWidget(udTime, 1);
  retain->addWidget(lblSeconds);
  column->addWidget(lblRetainTime);
  column->addLayout(retain);
  lblRetainNote = NewLabel(pnlRight, "lblRetainNote", "A page without narration is shown for its retain time.");
  lblRetainNote->setWordWrap(true);
  column->addWidget(lblRetainNote);

  // Tahoma 8 bold is applied only to the two apply buttons below.
  QFont bold(QStringLiteral("Tahoma"), 8);
  bold.setBold(true);
  btnSelectpic = Named(new QPushButton("&Apply to the select Slide", pnlRight), "btnSelectpic");
  btnAllPic = Named(new QPushButton("&Apply to all Slides", pnlRight), "btnAllPic");
  for (QPushButton* button : {btnSelectpic, btnAllPic}) {
    button->setFont(bold);
    column->addWidget(button);
  }
  BindToAction(btnSelectpic, actApplySelect);
  BindToAction(btnAllPic, actApplyall);
}

// Lays out the zoom controls, the slide counter, a stretching status text and the progress bar,
// from left to right.
void Tfrmleafcast::CreateBottomBar() {
  pnlBottom = NewPanel(this, "pnlBottom");
  auto* row = new QHBoxLayout(pnlBottom);
  row->setContentsMargins(6, 2, 6, 2);
  btnZoomOut = ImageButton("btnZoomOut", actZoomOut, ToolIcon(ToolGlyph::ZoomOut), pnlBottom);
  tbZoom = Named(new QSlider(Qt::Horizontal, pnlBottom), "tbZoom");
  // The zoom runs from 10 to 400 percent. The start value of 100 agrees with the "100%" text of
  // lblZoom.
  tbZoom->setRange(10, 400);
  tbZoom->setValue(100);
  tbZoom->setFixedWidth(160);
  btnZoomIn = ImageButton("btnZoomIn", actZoomIn, ToolIcon(ToolGlyph::ZoomIn), pnlBottom);
  btnActual = ImageButton("btnActual", actActual, ToolIcon(ToolGlyph::Fit), pnlBottom);
  lblZoom = NewLabel(pnlBottom, "lblZoom", "100%");
  // A 40-pixel floor keeps the label's width steady for texts from "10%" to "400%".
  lblZoom->setMinimumWidth(40);
  lblSlide = NewLabel(pnlBottom, "lblSlide", "Slide 0 of 0");
  lblShow = NewLabel(pnlBottom, "lblShow", QString());
  pbView = Named(new QProgressBar(pnlBottom), "pbView");
  pbView->setRange(0, 100);
  pbView->setValue(0);
  pbView->setTextVisible(false);
  pbView->setFixedWidth(200);
  // An empty bar looks like an edit field; it shows only while there is progress.
  pbView->hide();
  // The list type is spelled out because the widgets have different pointer types, and a bare
  // braced list could not deduce one type for them.
  for (QWidget* widget : std::initializer_list<QWidget*>{btnZoomOut, tbZoom, btnZoomIn, btnActual, lblZoom})
    row->addWidget(widget);
  row->addSpacing(20);
  row->addWidget(lblSlide);
  row->addSpacing(20);
  // lblShow takes all spare width, so pbView stays pinned to the right end.
  row->addWidget(lblShow, 1);
  row->addWidget(pbView);
}

// Builds the floating line-width panel. It is not placed in any layout and starts hidden, so it is
// shown over the window only when asked for.
void Tfrmleafcast::CreateLinePanel() {
  pnlPixel = NewPanel(this, "pnlPixel");
  pnlPixel->setFrameShadow(QFrame::Raised);
  pnlPixel->setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(pnlPixel);
  outer->setContentsMargins(2, 2, 2, 2);
  clbr6 = Named(new QFrame(pnlPixel), "clbr6");
  outer->addWidget(clbr6);
  auto* column = new QVBoxLayout(clbr6);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  // The group is exclusive, so exactly one width stays checked. Each button's id is its pixel
  // width, so checkedId() returns the width itself, e.g. 4 for "4Pixel".
  grpLineWidths = new QButtonGroup(this);
  grpLineWidths->setExclusive(true);
  struct Width {
    QToolButton** Button;
    const char* Name;
    const char* Caption;
    int Pixels;
  };
  // The ids must stay the pixel values 1, 2, 4, 6, 8 and 12. The next and previous width commands
  // find the checked id in that same list and fetch the neighbouring button by id.
  const Width widths[] = {
      {&btnPixel1, "btnPixel1", "1Pixel", 1},  {&btnPixel2, "btnPixel2", "2Pixel", 2},
      {&btnPixel4, "btnPixel4", "4Pixel", 4},  {&btnPixel6, "btnPixel6", "6Pixel", 6},
      {&btnPixel8, "btnPixel8", "8Pixel ", 8}, {&btnPixel12, "btnPixel12", "12Pixel", 12},
  };
  for (const Width& width : widths) {
    auto* button = Named(new QToolButton(clbr6), width.Name);
    button->setText(QString::fromLatin1(width.Caption));
    button->setIcon(LineWidthIcon(width.Pixels));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setMinimumWidth(96);
    grpLineWidths->addButton(button, width.Pixels);
    column->addWidget(button);
    *width.Button = button;
  }
  // This must come after the loop, which is where btnPixel1 gets assigned. One pixel is the
  // starting checked width.
  btnPixel1->setChecked(true);
  // Since the panel is in no layout, adjustSize fits it to its buttons before it is first shown.
  pnlPixel->adjustSize();
  pnlPixel->hide();
}
