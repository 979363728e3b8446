// The edit commands of annotation objects: select all, unselect all, copy, cut,
// paste, delete and clear. They keep the shown page's object list in step with the
// editor view.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/rules/find_step.h"
#include "editor/rules/sequence_labels.h"
#include "platform/vector/vect_interaction.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QFrame>
#include <QToolButton>

namespace {

// Pasted objects land this many page pixels right of and below the copied ones.
constexpr int kPasteOffset = 20;

// All but Clear act only on the view with the keyboard focus, so that the same keys
// elsewhere (the page list, a text field) keep their own meaning.
bool EditorViewHasFocus(const Tfrmleafcast& form) {
  const QWidget* focused = form.focusWidget();
  return focused && (focused == form.ievPreview || focused == form.ievPreview->viewport());
}

// Takes an object out of the view and its entry out of the shown page.
void RemoveWithEntry(Tfrmleafcast& form, int h) {
  lc::VectDocument& document = form.ievPreview->document();
  const std::shared_ptr<lc::TvectItem> item = lc::VectItemOf(document.object(h));
  document.removeObject(h);
  if (item && form.FCurrentStep) form.FCurrentStep->RemoveVect(item.get());
}

}  // namespace

void Tfrmleafcast::actSelectAllExecute() {
  if (!EditorViewHasFocus(*this)) return;
  ievPreview->selectAll();
}

void Tfrmleafcast::actUnselectAllExecute() {
  if (!EditorViewHasFocus(*this)) return;
  ievPreview->unselectAll();
}

void Tfrmleafcast::actCopyExecute() {
  if (!EditorViewHasFocus(*this)) return;
  ievPreview->copySelection();
  FModified = true;
  actPaste->setEnabled(true);
}

void Tfrmleafcast::actCutExecute() {
  if (!EditorViewHasFocus(*this)) return;
  lc::VectDocument& document = ievPreview->document();
  if (document.selectionCount() == 0) return;
  ievPreview->copySelection();
  while (document.selectionCount() > 0) RemoveWithEntry(*this, document.selectedHandle(0));
  FModified = true;
  ievPreview->refresh();
  pnlToolBar->hide();
  UpdateEditActions();
  actPaste->setEnabled(true);
}

void Tfrmleafcast::actPasteExecute() {
  if (!EditorViewHasFocus(*this) || !PageShown() || !FCurrentStep) return;
  const QList<int> pasted = ievPreview->pasteObjects(QPoint(kPasteOffset, kPasteOffset));
  if (pasted.isEmpty()) return;
  ievPreview->setInteraction(lc::VectInteraction::Select);
  lc::VectDocument& document = ievPreview->document();
  for (int h : pasted) {
    auto item = std::make_shared<lc::TvectItem>();
    document.object(h).setUserData(item);
    item->ReadFromVect(document, h);
    FCurrentStep->AddVect(item);
  }
  btnSelect->click();
  FModified = true;
  pnlToolBar->show();
  UpdateObjectToolbar();
  UpdateEditActions();
}

void Tfrmleafcast::actDeleteObjExecute() {
  if (!EditorViewHasFocus(*this) || !FCurrentStep) return;
  lc::VectDocument& document = ievPreview->document();
  if (document.selectionCount() == 0) return;
  while (document.selectionCount() > 0) RemoveWithEntry(*this, document.selectedHandle(0));
  if (std::shared_ptr<lc::TStepItems> step = lc::FindStep(FStepList, FCurrentImage)) FCurrentStep = step;
  lc::NumberSequenceLabels(*FCurrentStep);
  RebuildVectView();
  FModified = true;
  pnlToolBar->hide();
  UpdateEditActions();
}

// Emptying a page is a change like any other, so the book counts as changed.
void Tfrmleafcast::actClearObjExecute() {
  lc::VectDocument& document = ievPreview->document();
  const bool hadObjects = document.objectCount() > 0;
  for (int j = document.objectCount() - 1; j >= 0; --j) {
    RemoveWithEntry(*this, document.handleAt(j));
    FSequenceNo = 1;
  }
  if (hadObjects) FModified = true;
  ievPreview->refresh();
  pnlToolBar->hide();
  UpdateEditActions();
}
