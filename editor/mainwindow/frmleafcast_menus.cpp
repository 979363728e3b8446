// The action list, the main menu and the two pop-up menus of the main window.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/widgets/named.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Creates a window command owned by `list`, so deleting that object deletes every action made
// here; the window holds the action only so that its short-cut fires.
QAction* NewAction(QObject* list, QWidget* window, const char* name, const QString& text,
                   const QKeySequence& shortcut = {}) {
  auto* action = Named(new QAction(text, list), name);
  // The default empty key sequence leaves the action with no short-cut.
  action->setShortcut(shortcut);
  // Short-cuts work wherever the focus is in the window, as the commands decide
  // themselves whether they apply.
  window->addAction(action);
  return action;
}

// The item belongs to its menu alone: it is neither in the action list nor added to the window, so
// no window-wide short-cut can reach it.
QAction* NewMenuItem(QMenu* menu, const char* name, const QString& text) { return Named(menu->addAction(text), name); }

QMenu* NewMenu(QWidget* parent, const char* name, const QString& title) {
  return Named(new QMenu(title, parent), name);
}

}  // namespace

// CreateMenus puts these actions into the menus and pop-ups, so this must run before it.
void Tfrmleafcast::CreateActions() {
  // A plain object parented to the window that owns every action below, so all of them go with the
  // window.
  actlst1 = new QObject(this);
  actlst1->setObjectName(QStringLiteral("actlst1"));
  QObject* l = actlst1;

  actOpenPDF = NewAction(l, this, "actOpenPDF", "Import PDF");
  actOpenProject = NewAction(l, this, "actOpenProject", "Open Project");
  actSaveProject = NewAction(l, this, "actSaveProject", "Save Project");
  actSaveProjectAs = NewAction(l, this, "actSaveProjectAs", "Save Project as");
  actRecord = NewAction(l, this, "actRecord", "&Record Audio");
  actOption = NewAction(l, this, "actOption", "&Settings");

  actSelect = NewAction(l, this, "actSelect", "Select");
  actText = NewAction(l, this, "actText", "Add Text");
  actLine = NewAction(l, this, "actLine", "Add Line");
  actRectangle = NewAction(l, this, "actRectangle", "Add Rectangle");
  actBlur = NewAction(l, this, "actBlur", "Add Blur");
  actArrowHeader = NewAction(l, this, "actArrowHeader", "Add ArrowHeader");
  actOval = NewAction(l, this, "actOval", "Add Oval");
  actHighLight = NewAction(l, this, "actHighLight", "Add HighLight");
  actSequence = NewAction(l, this, "actSequence", "Add Sequence");

  actSelectTemplate = NewAction(l, this, "actSelectTemplate", "Preview");
  actPublish = NewAction(l, this, "actPublish", "Publish");

  // Plain Delete is given to page removal and Shift+Delete to object deletion, so the two commands
  // never share a key.
  actRemoveLeft = NewAction(l, this, "actRemoveLeft", "Remove", QKeySequence(Qt::Key_Delete));
  actRemoveAll = NewAction(l, this, "actRemoveAll", "Remove All");

  actSelectAll = NewAction(l, this, "actSelectAll", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A));
  actUnselectAll = NewAction(l, this, "actUnselectAll", "Unselect All");
  actCut = NewAction(l, this, "actCut", "Cut");
  actCopy = NewAction(l, this, "actCopy", "Copy");
  actPaste = NewAction(l, this, "actPaste", "Paste");
  actDeleteObj = NewAction(l, this, "actDeleteObj", "Delete", QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  actClearObj = NewAction(l, this, "actClearObj", "Clear");
  actSelNextLineWidth = NewAction(l, this, "actSelNextLineWidth", QString());
  actSelPreviousLineWidth = NewAction(l, this, "actSelPreviousLineWidth", QString());

  actAddAttach = NewAction(l, this, "actAddAttach", "Add");
  actRemoveAttach = NewAction(l, this, "actRemoveAttach", "Remove");
  actClearAttach = NewAction(l, this, "actClearAttach", "Clear");

  // These three carry no text, so the tool tip is the only wording they have.
  actZoomIn = NewAction(l, this, "actZoomIn", QString());
  actZoomIn->setToolTip(QStringLiteral("Zoom in"));
  actZoomOut = NewAction(l, this, "actZoomOut", QString());
  actZoomOut->setToolTip(QStringLiteral("Zoom out"));
  actActual = NewAction(l, this, "actActual", QString());
  actActual->setToolTip(QStringLiteral("Fit the page into the view"));

  actApplySelect = NewAction(l, this, "actApplySelect", "&Apply to the select Slide");
  actApplyall = NewAction(l, this, "actApplyall", "&Apply to all Slides");
}

// Builds the menu bar and the two pop-ups from the actions CreateActions made; the same action
// objects appear in several menus, so enabling or disabling a command changes every place it is
// shown.
void Tfrmleafcast::CreateMenus() {
  mm1 = new QMenuBar(this);
  mm1->setObjectName(QStringLiteral("mm1"));
  // The main window takes the bar as its menu bar.
  setMenuBar(mm1);

  mniFile1 = NewMenu(mm1, "mniFile1", "&File");
  mniFile1->addAction(actOpenPDF);
  mniFile1->addSeparator();
  mniFile1->addAction(actOpenProject);
  // The Reopen submenu gets no items here.
  mniReopen1 = NewMenu(mniFile1, "mniReopen1", "Reopen");
  mniFile1->addMenu(mniReopen1);
  mniFile1->addSeparator();
  mniFile1->addAction(actSaveProject);
  mniFile1->addAction(actSaveProjectAs);
  mniFile1->addSeparator();
  mniFile1->addAction(actRecord);
  mniFile1->addAction(actOption);
  mniFile1->addSeparator();
  // Exit is a menu-only item with no window-wide short-cut; its handler is connected at the end.
  mniExit1 = NewMenuItem(mniFile1, "mniExit1", "Exit");

  mniEdit1 = NewMenu(mm1, "mniEdit1", "&Edit");
  mniEdit1->addAction(actSelect);
  mniEdit1->addSeparator();
  mniEdit1->addAction(actText);
  mniEdit1->addAction(actLine);
  mniEdit1->addAction(actRectangle);
  mniEdit1->addAction(actBlur);
  // The menu names the arrow tool in words of its own; the item runs the tool's action.
  mniArrowHeader1 = NewMenuItem(mniEdit1, "mniArrowHeader1", "Add Arrow Header");
  // The item copies the action's enabled state now and then follows it through enabledChanged, so
  // it is never enabled while the tool is not.
  mniArrowHeader1->setEnabled(actArrowHeader->isEnabled());
  connect(actArrowHeader, &QAction::enabledChanged, mniArrowHeader1, &QAction::setEnabled);
  // The action is the context object, so the connection ends when the action is destroyed;
  // trigger() runs whatever is connected to the action itself.
  connect(mniArrowHeader1, &QAction::triggered, actArrowHeader, [this] { actArrowHeader->trigger(); });
  mniEdit1->addSeparator();
  mniEdit1->addAction(actOval);
  mniEdit1->addAction(actHighLight);
  mniEdit1->addAction(actSequence);

  mniPublish1 = NewMenu(mm1, "mniPublish1", "&Publish");
  mniPublish1->addAction(actSelectTemplate);
  mniPublish1->addAction(actPublish);

  mniHelp1 = NewMenu(mm1, "mniHelp1", "&Help");
  mniHelp2 = NewMenuItem(mniHelp1, "mniHelp2", "Help");
  mniabout1 = NewMenuItem(mniHelp1, "mniabout1", "About");
  mniHelp1->addSeparator();
  mniContactus1 = NewMenuItem(mniHelp1, "mniContactus1", "Contact us ...");

  // Menus are parented to the bar but appear on it only once added, left to right in this order.
  for (QMenu* menu : {mniFile1, mniEdit1, mniPublish1, mniHelp1}) mm1->addMenu(menu);

  // The pop-ups have no title and no place on the bar.
  pmleft = NewMenu(this, "pmleft", QString());
  pmleft->addAction(actOpenPDF);
  pmleft->addSeparator();
  pmleft->addAction(actRemoveLeft);
  pmleft->addAction(actRemoveAll);

  pmPreview = NewMenu(this, "pmPreview", QString());
  pmPreview->addAction(actSelectAll);
  pmPreview->addAction(actUnselectAll);
  pmPreview->addSeparator();
  pmPreview->addAction(actCut);
  pmPreview->addAction(actCopy);
  pmPreview->addAction(actPaste);
  pmPreview->addSeparator();
  pmPreview->addAction(actDeleteObj);
  pmPreview->addAction(actClearObj);

  // Only the menu-only items and Record are connected here; Import PDF is connected in
  // ConnectImport, and the two apply actions are connected in ConnectEffectHandlers.
  connect(mniExit1, &QAction::triggered, this, &Tfrmleafcast::mniExit1Click);
  connect(mniHelp2, &QAction::triggered, this, &Tfrmleafcast::mniHelp2Click);
  connect(mniabout1, &QAction::triggered, this, &Tfrmleafcast::mniabout1Click);
  connect(mniContactus1, &QAction::triggered, this, &Tfrmleafcast::mniContactus1Click);
  connect(actRecord, &QAction::triggered, this, &Tfrmleafcast::actRecordExecute);
}
