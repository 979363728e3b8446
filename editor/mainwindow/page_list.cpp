/*
 * Keeps the thumbnail column and the book's step list together: each page is added, moved or
 * removed in both at once, so thumbnail i and step i stay the same page. Selecting a thumbnail
 * loads that page's picture, objects, description and timing into the editor view and its
 * controls. Dragging reorders both lists by the moves DropMoves works out. The remove commands
 * drop steps, thumbnails and files of the working folder. The shared fields belong to the main
 * window and are reached through PageListState, while the optional controls and hooks may be null
 * and are then skipped; after each change, UpdatePageActions and UpdateToolActions set which
 * commands can run.
 */
#include "editor/mainwindow/page_list.h"

#include "common/folder_tree.h"
#include "common/paths.h"
#include "common/ui_strings.h"
#include "editor/book/step_list.h"
#include "editor/book/strict_int.h"
#include "editor/files/kept_files.h"
#include "editor/rules/find_step.h"
#include "editor/rules/page_drop.h"
#include "editor/widgets/status_progress.h"
#include "platform/event_wait.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/user_dialogs.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

namespace lc {
namespace {

const QColor kWindowColor(255, 255, 255);
const QColor kButtonShadowColor(160, 160, 160);

// Runs the action only when the control exists, which lets every PageListUi member except the two
// views be left null.
template <typename Widget, typename Action>
void With(Widget* widget, Action action) {
  if (widget) action(*widget);
}

// Both paths are made canonical first, so links and dot segments are resolved; a path that does
// not exist gives an empty string, and the answer is then false. The added slash means the folder
// itself never counts, and a folder "work" does not contain "work2/a.png".
bool IsInsideFolder(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString root = QDir(folder).canonicalPath();
  const QString file = QFileInfo(path).canonicalFilePath();
  return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

}  // namespace

// ievMleft is dereferenced straight away, so the thumbnail view must be set; the two remove
// actions are connected only when present.
PageList::PageList(PageListState state, PageListUi ui, PageListHooks hooks, QObject* parent)
    : QObject(parent), m_state(state), m_ui(std::move(ui)), m_hooks(std::move(hooks)) {
  ThumbListView* list = m_ui.ievMleft;
  connect(list, &ThumbListView::imageSelect, this, &PageList::ievMleftImageSelect);
  connect(list, &ThumbListView::beforeImageDraw, this, &PageList::ievMleftBeforeImageDraw);
  connect(list, &ThumbListView::dragOver, this, &PageList::ievMleftDragOver);
  connect(list, &ThumbListView::dragDrop, this, &PageList::ievMleftDragDrop);
  connect(list, &ThumbListView::dragEnded, this, &PageList::ievMleftEndDrag);
  connect(list, &ThumbListView::progress, this, &PageList::ievMleftProgress);
  if (m_ui.actRemoveLeft) connect(m_ui.actRemoveLeft, &QAction::triggered, this, &PageList::actRemoveLeftExecute);
  if (m_ui.actRemoveAll) connect(m_ui.actRemoveAll, &QAction::triggered, this, &PageList::actRemoveAllExecute);
}

void PageList::call(const std::function<void()>& hook) {
  if (hook) hook();
}

// The step and the thumbnail are appended together, so both land at the same new last index.
std::shared_ptr<TStepItems> PageList::AppendPage(const QString& picturePath) {
  auto step = std::make_shared<TStepItems>();
  step->FPath = picturePath;
  m_state.FStepList.AddStep(step);
  m_ui.ievMleft->appendImage(picturePath);
  return step;
}

void PageList::ievMleftImageSelect(int index) {
  ThumbListView& list = *m_ui.ievMleft;
  VectView& view = *m_ui.ievPreview;
  const QString fileName = list.imageFileName(index);
  if (fileName.isEmpty()) return;
  // A thumbnail whose step is missing, or is not the step at the same place, means
  // the list and the book disagree; showing it would edit the wrong page.
  const std::shared_ptr<TStepItems> step = FindStep(m_state.FStepList, fileName);
  if (!step || index >= m_state.FStepList.StepCount() || m_state.FStepList.GetStep(index) != step) return;

  m_state.FCurrentImage = fileName;
  With(m_ui.mmoDescription, [](QPlainTextEdit& memo) {
    // The description handler must not write this emptiness into the new page.
    const QSignalBlocker quiet(memo);
    memo.clear();
  });
  m_state.FCurrentStep = step;
  // The previous page's objects are cleared before the new picture loads; the step's own objects
  // are then rebuilt from the step below.
  view.document().removeAllObjects();
  view.loadPicture(fileName);
  list.makeCurrentWithoutEvent(index);
  const std::shared_ptr<TStepItems> entry = m_state.FStepList.GetStep(index);
  With(m_ui.mmoDescription, [&](QPlainTextEdit& memo) { memo.setPlainText(entry->FDescription); });
  With(m_ui.udTime, [&](QSpinBox& time) { time.setValue(entry->FRetainTime); });
  // A step whose objects cannot be made still shows its picture. The error goes to the ShowError
  // hook if one is set, and the view is refreshed either way.
  try {
    m_state.FCurrentStep->ApplyToVect(view.document());
  } catch (const ConversionError& error) {
    if (m_hooks.ShowError) m_hooks.ShowError(QString::fromStdString(error.what()));
  }
  view.refresh();
  With(m_ui.lstEffectLists, [&](QListWidget& effects) { effects.setCurrentRow(step->FEffectIndex); });
  // The combo box counts from 0 while FTransitionTime starts at 1, so a transition time of 1
  // selects row 0.
  With(m_ui.cbbTransitionTime, [&](QComboBox& box) { box.setCurrentIndex(step->FTransitionTime - 1); });
  With(m_ui.udTime, [&](QSpinBox& time) { time.setValue(step->FRetainTime); });
  call(m_hooks.UpdateEffectPreview);
  // Lets the effect preview repaint; clicks wait, so selection is not re-entered.
  platform::HandlePendingEvents(platform::PendingEvents::ExceptUserInput);
  UpdatePageActions();
}

void PageList::ievMleftBeforeImageDraw(int index) {
  ThumbItem& thumb = m_ui.ievMleft->item(index);
  thumb.infoStyle = ThumbTextStyle{true, Qt::black, kWindowColor};
  // The number is 1-based: thumbnail 0 is labelled "Page #1".
  thumb.topText = QStringLiteral("Page #") + QString::number(index + 1);
  thumb.topStyle = ThumbTextStyle{true, Qt::red, QColor()};
  thumb.bottomStyle = ThumbTextStyle{false, kButtonShadowColor, QColor()};
}

void PageList::UpdatePageActions() {
  const int n = m_ui.ievMleft->imageCount();
  for (QAction* action : m_ui.pageActions) action->setEnabled(n > 0);
  With(m_ui.lblSlide, [&](QLabel& label) {
    // The shown number is selectedIndex plus one, so the third of five thumbnails reads "Page 3 of
    // 5".
    label.setText(QStringLiteral("Page %1 of %2").arg(m_ui.ievMleft->selectedIndex() + 1).arg(n));
  });
  With(m_ui.actRemoveLeft, [&](QAction& action) { action.setEnabled(n > 0); });
  With(m_ui.actRemoveAll, [&](QAction& action) { action.setEnabled(n > 0); });
  With(m_ui.edttime, [&](QWidget& edit) { edit.setEnabled(n > 0); });
  With(m_ui.udTime, [&](QSpinBox& time) { time.setEnabled(n > 0); });
  // Without a page a typed description would go nowhere.
  With(m_ui.mmoDescription, [&](QPlainTextEdit& memo) { memo.setEnabled(n > 0); });
  if (m_ui.pageTabs && m_ui.tsAttachment)
    m_ui.pageTabs->setTabVisible(m_ui.pageTabs->indexOf(m_ui.tsAttachment), n > 0);
  // The demo label is the opposite of the page commands: it shows only while the list is empty.
  With(m_ui.lbdemo, [&](QLabel& demo) { demo.setVisible(n == 0); });
}

void PageList::UpdateToolActions() {
  const int n = m_ui.ievMleft->imageCount();
  for (QAction* action : m_ui.toolActions) action->setEnabled(n > 0);
}

void PageList::ievMleftDragOver(QPoint pos) {
  ThumbListView& list = *m_ui.ievMleft;
  // The mark comes from DropMarkIndex, which weighs the insertion point against the page count and
  // the dragged selection.
  const int p = list.insertionIndex(pos);
  list.setInsertionMark(DropMarkIndex(list.imageCount(), list.selectedIndices(), p));
}

void PageList::ievMleftDragDrop(QPoint pos) {
  ThumbListView& list = *m_ui.ievMleft;
  TStepList& steps = m_state.FStepList;
  // The mark is cleared first, so it goes away even when the drop is refused below.
  list.setInsertionMark(-1);
  // A single page cannot be reordered. A list whose count differs from the book's would pair moves
  // with the wrong steps. Both cases leave the order as it is.
  if (steps.StepCount() == 1 || steps.StepCount() != list.imageCount()) return;
  std::vector<int> selected = list.selectedIndices();
  // The selection is sorted before DropMoves sees it, so the moves are worked out in page order
  // whatever order the user selected in.
  std::sort(selected.begin(), selected.end());
  const int i = list.insertionIndex(pos);
  const std::vector<PageMove> moves = DropMoves(list.imageCount(), selected, i);
  // Each move is applied to the thumbnails and the steps in the same order, which keeps thumbnail
  // i and step i the same page after every move of the sequence.
  for (const PageMove& move : moves) {
    list.moveImage(move.from, move.to);
    steps.MoveStep(move.from, move.to);
  }
  // A new page order is a change the user would lose without being asked; the shown
  // page may have moved, and the position text says where it is now.
  if (!moves.empty()) {
    m_state.FModified = true;
    UpdatePageActions();
  }
}

// A drag that ends without a drop would otherwise leave the insertion mark drawn.
void PageList::ievMleftEndDrag() { m_ui.ievMleft->setInsertionMark(-1); }

void PageList::ievMleftProgress(int percent) {
  With(m_ui.pbView, [&](QProgressBar& bar) { ShowProgress(bar, percent); });
}

bool PageList::listHasFocus() const {
  const QWidget* focused = m_ui.ievMleft->window()->focusWidget();
  // Focus on the list or on its viewport both count as the list having the focus.
  return focused && (focused == m_ui.ievMleft || focused == m_ui.ievMleft->viewport());
}

// Only files of the working folder are ever deleted: a page whose picture lives
// elsewhere (a damaged project, a link) leaves that file alone.
void PageList::deleteWorkFile(const QString& path) const {
  if (QFileInfo::exists(path) && IsInsideFolder(path, m_state.FWorkDir)) QFile::remove(path);
}

void PageList::actRemoveLeftExecute() {
  ThumbListView& list = *m_ui.ievMleft;
  VectView& view = *m_ui.ievPreview;
  // The command removes nothing while the focus is in another control.
  if (!listHasFocus()) return;
  const int s = list.selectedIndex();
  if (s < 0) return;
  // P is the page's picture and T the file of the same name in FModePicDir. Both are deleted at
  // the end, once the page is out of the book and the list.
  const QString P = list.imageFileName(s);
  const QString T = QString::fromStdString(common::AddBackslash(m_state.FModePicDir.toStdString()) +
                                           common::ExtractFileName(P.toStdString()));

  // The step is found by file name; when none matches, only the thumbnail goes.
  if (const std::shared_ptr<TStepItems> step = FindStep(m_state.FStepList, P)) m_state.FStepList.RemoveStep(step.get());
  list.removeImage(s);
  view.blankPicture();
  // Removing the last page resets the caption, view and effect controls as for an empty project,
  // and clears FModified.
  if (list.imageCount() == 0) {
    call(m_hooks.ResetCaption);
    view.document().removeAllObjects();
    view.blankPicture();
    m_state.FModified = false;
    call(m_hooks.ResetEffectControls);
    With(m_ui.lbdemo, [](QLabel& demo) { demo.setVisible(true); });
  } else {
    m_state.FModified = true;
    // The thumbnail that took the removed one's place is selected; showing it
    // keeps the tools from drawing on a page that is gone.
    ievMleftImageSelect(list.selectedIndex());
  }
  // deleteWorkFile skips any file that is missing or lies outside FWorkDir.
  deleteWorkFile(P);
  deleteWorkFile(T);
  call(m_hooks.UpdateEditActions);
  UpdatePageActions();
  UpdateToolActions();
}

void PageList::actRemoveAllExecute() {
  VectView& view = *m_ui.ievPreview;
  // Without a dialogs hook, yes stays false and nothing is removed.
  const bool yes = m_hooks.Dialogs &&
                   m_hooks.Dialogs->ShowMessage(m_ui.ievMleft->window(), QString::fromStdString(common::UiStrings[19]),
                                                QString::fromStdString(common::UiStrings[13]), MessageButtons::YesNo,
                                                MessageIcon::Question) == MessageAnswer::Yes;
  if (yes) {
    call(m_hooks.ResetCaption);
    With(m_ui.mmoDescription, [](QPlainTextEdit& memo) { memo.clear(); });
    m_ui.ievMleft->clear();
    view.document().removeAllObjects();
    view.blankPicture();
    m_state.FStepList.ClearSteps();
    if (m_state.FCurrentStep) m_state.FCurrentStep->ClearVects();
    m_state.FModified = false;
    // kept stays alive to the end of this block, across the deletion of the files folder and the
    // recreation of the work folders. It holds FilesToKeep's list, or an empty list when that hook
    // is unset.
    const KeptFiles kept(m_hooks.FilesToKeep ? m_hooks.FilesToKeep() : QStringList(), m_state.FWorkDir);
    // With no working folder, nothing is deleted.
    if (!m_state.FWorkDir.isEmpty())
      common::DeleteFolderTree(common::AddBackslash(m_state.FWorkDir.toStdString()) + "files");
    call(m_hooks.CreateWorkFolders);
  }
  // These resets run whether or not the user answered Yes.
  call(m_hooks.ResetEffectControls);
  call(m_hooks.UpdateEditActions);
  UpdateToolActions();
  UpdatePageActions();
}

}  // namespace lc
