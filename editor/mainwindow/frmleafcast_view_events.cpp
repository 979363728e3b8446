// What the editor does when the user works with the mouse in the editor view: the
// selection hit test, the pick-up of unfilled shapes, new, moved and resized objects,
// and the page entries they belong to.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/book/strict_int.h"
#include "editor/rules/find_step.h"
#include "editor/rules/hit_test.h"
#include "editor/rules/sequence_labels.h"
#include "editor/widgets/app_title.h"
#include "editor/widgets/status_progress.h"
#include "platform/event_wait.h"
#include "platform/ui/user_dialogs.h"
#include "platform/vector/blur.h"
#include "platform/vector/vect_interaction.h"
#include "platform/vector/vect_view.h"

#include <QFrame>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The page pixel under a view point; far outside the page it stays at the edge of
// what positions can be.
int PagePixel(double coordinate) {
  constexpr double kFar = 1 << 30;
  return int(std::clamp(std::floor(coordinate), -kFar, kFar));
}

bool IsUnfilledShape(const lc::VectObject& o) {
  return (o.kind() == lc::VectKind::Box || o.kind() == lc::VectKind::Ellipse) && o.brushStyle() == lc::VectFill::Clear;
}

constexpr int kLabelStyle = lc::VectStyle::Selectable | lc::VectStyle::Movable | lc::VectStyle::Visible;

}  // namespace

bool Tfrmleafcast::HitTestObject(int j, int X, int Y) const {
  const lc::VectDocument& document = ievPreview->document();
  const lc::VectObject& h = document.object(document.handleAt(j));
  const QPointF b = ievPreview->viewToPage(QPointF(X, Y));
  return lc::HitTestVectObject(h, PagePixel(b.x()), PagePixel(b.y()));
}

void Tfrmleafcast::SelectObjectAt(int X, int Y) {
  lc::VectDocument& document = ievPreview->document();
  int t = -1;
  for (int j = 0; j < document.objectCount(); ++j)
    if (HitTestObject(j, X, Y)) t = j;
  if (t < 0) {
    document.unselectAll();
    return;
  }
  document.select(document.handleAt(t));
}

// Unfilled boxes and ovals under the press are made to count as filled until the
// release, so that the view lets the user grab them anywhere inside, not only on the
// outline.
void Tfrmleafcast::ievPreviewMouseDown(Qt::MouseButton Button, int X, int Y) {
  if (Button == Qt::LeftButton) {
    FDownX = X;
    FDownY = Y;
  } else {
    FDownX = -1;
    FDownY = -1;
  }
  if (ievPreview->interaction() != lc::VectInteraction::Select) return;
  lc::VectDocument& document = ievPreview->document();
  int t = -1;
  for (int j = 0; j < document.objectCount(); ++j)
    if (HitTestObject(j, X, Y)) t = j;
  if (t >= 0) {
    lc::VectObject& o = document.object(document.handleAt(t));
    if (IsUnfilledShape(o)) o.setBrushStyle(lc::VectFill::Cross);
  }
  SelectObjectAt(X, Y);
  for (int i = 0; i < document.selectionCount(); ++i) {
    lc::VectObject& o = document.object(document.selectedHandle(i));
    if (IsUnfilledShape(o)) o.setBrushStyle(lc::VectFill::Cross);
  }
}

void Tfrmleafcast::ievPreviewMouseUp(Qt::MouseButton Button, int X, int Y) {
  lc::VectDocument& document = ievPreview->document();
  const bool selecting = ievPreview->interaction() == lc::VectInteraction::Select;

  // A blur object shows the blurred page under the place it was moved or sized to.
  // Every selected one, since they move together.
  for (int i = 0; i < document.selectionCount(); ++i) {
    lc::VectObject& h = document.object(document.selectedHandle(i));
    if (h.kind() == lc::VectKind::Picture) {
      h.setPicture(lc::MakeBlurPicture(document.picture(), h.rect()));
      h.setBrushStyle(lc::VectFill::Clear);
    }
  }

  if (selecting) {
    for (int i = 0; i < document.selectionCount(); ++i) {
      const int h = document.selectedHandle(i);
      if (document.object(h).brushStyle() == lc::VectFill::Cross) document.object(h).setBrushStyle(lc::VectFill::Clear);
      ShowObjectProperties(h);
    }
  }

  // With nothing selected there is no object whose flags to set.
  if (document.selectionCount() > 0) {
    lc::VectObject& first = document.object(document.selectedHandle(0));
    first.setStyleFlags(first.kind() == lc::VectKind::Label ? kLabelStyle : lc::VectStyle::All);
  }

  if (selecting) {
    if (X == FDownX && Y == FDownY && Button == Qt::LeftButton) SelectObjectAt(X, Y);
    for (int j = 0; j < document.objectCount(); ++j) {
      lc::VectObject& o = document.object(document.handleAt(j));
      if (o.brushStyle() == lc::VectFill::Cross) o.setBrushStyle(lc::VectFill::Clear);
    }
  }

  pnlToolBar->setVisible(document.selectionCount() > 0);
}

void Tfrmleafcast::ievPreviewNewObject(int h) {
  // Each tool draws one object, then the view selects again, whatever happens below.
  struct BackToSelecting {
    lc::VectView* View;
    ~BackToSelecting() { View->setInteraction(lc::VectInteraction::Select); }
  } backToSelecting{ievPreview};

  lc::VectDocument& document = ievPreview->document();
  if (!FCurrentStep || !document.contains(h)) return;
  auto item = std::make_shared<lc::TvectItem>();
  document.object(h).setUserData(item);
  btnSelect->setChecked(true);

  FCurrentStep->AddVect(item);
  item->ReadFromVect(document, h);
  if (std::shared_ptr<lc::TStepItems> step = lc::FindStep(FStepList, FCurrentImage)) FCurrentStep = step;
  lc::NumberSequenceLabels(*FCurrentStep);
  FModified = true;

  RebuildVectView();
  // The object just drawn is the one the user goes on with.
  for (int j = 0; j < document.objectCount(); ++j) {
    const int made = document.handleAt(j);
    if (lc::VectItemOf(document.object(made)) == item) {
      document.select(made);
      ShowObjectProperties(made);
    }
  }
  ievPreview->refresh();
  pnlToolBar->setVisible(document.selectionCount() > 0);
  UpdateObjectToolbar();
  UpdateEditActions();
}

void Tfrmleafcast::ievPreviewObjectMoveResize(int h) {
  RefreshVectItem(h);
  FModified = true;
}

void Tfrmleafcast::ievPreviewObjectTextEdited(int h) {
  RefreshVectItem(h);
  FModified = true;
}

// The property tool bar is there while objects are selected; a page that was just
// shown, or a selection just emptied, hides it.
void Tfrmleafcast::ievPreviewSelectObject() {
  pnlToolBar->setVisible(ievPreview->document().selectionCount() > 0);
  UpdateEditActions();
  UpdateObjectToolbar();
}

void Tfrmleafcast::ievPreviewProgress(int percent) {
  ShowProgress(*pbView, percent == 100 ? 0 : percent);
  platform::HandlePendingEvents(platform::PendingEvents::ExceptUserInput);
}

void Tfrmleafcast::RefreshVectItem(int h) {
  const lc::VectDocument& document = ievPreview->document();
  if (!document.contains(h)) return;
  if (const std::shared_ptr<lc::TvectItem> item = lc::VectItemOf(document.object(h))) {
    item->ReadFromVect(document, h);
    // The grab-inside fill lives only while a button is held; it is never stored.
    if (item->FBrushStyle == lc::VectFill::Cross) item->FBrushStyle = lc::VectFill::Clear;
  }
}

void Tfrmleafcast::RefreshSelectedVectItems() {
  const lc::VectDocument& document = ievPreview->document();
  for (int i = 0; i < document.selectionCount(); ++i) RefreshVectItem(document.selectedHandle(i));
}

void Tfrmleafcast::RefreshAllVectItems() {
  const lc::VectDocument& document = ievPreview->document();
  for (int j = 0; j < document.objectCount(); ++j) RefreshVectItem(document.handleAt(j));
}

void Tfrmleafcast::RebuildVectView() {
  lc::VectDocument& document = ievPreview->document();
  document.removeAllObjects();
  try {
    FCurrentStep->ApplyToVect(document);
  } catch (const lc::ConversionError& error) {
    FDialogs.ShowMessage(this, QString::fromStdString(error.what()), QString::fromUtf8(kAppTitle), MessageButtons::Ok,
                         MessageIcon::Error);
  }
  ievPreview->refresh();
}
