// The right panel of the main window: each page's transition effect, transition time and
// retain time, the effect preview, and the description the page carries.
#include "editor/mainwindow/frmleafcast.h"

#include "common/paths.h"
#include "common/ui_strings.h"
#include "editor/mainwindow/effect_preview_config.h"
#include "editor/widgets/click_list_box.h"
#include "editor/widgets/up_down_box.h"
#include "platform/flash/movie_view.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/user_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>

#include <functional>

namespace {

// Passes on only the typed characters that `accepts` allows; keys that type nothing
// (arrows, Tab, short-cuts) are not its business.
class CharacterFilter : public QObject {
 public:
  CharacterFilter(QObject* parent, std::function<bool(QChar)> accepts)
      : QObject(parent), FAccepts(std::move(accepts)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (text.size() == 1 && (text.front().isPrint() || text.front() == QChar(8)) && !FAccepts(text.front()))
        return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool(QChar)> FAccepts;
};

// What the apply commands write into a page.
struct TransitionChoice {
  int EffectIndex;
  int TransitionTime;
  int RetainTime;
};

// True when the page changed.
bool ApplyTransition(lc::TStepItems& step, const TransitionChoice& choice) {
  const bool changed = step.FEffectIndex != choice.EffectIndex || step.FTransitionTime != choice.TransitionTime ||
                       step.FRetainTime != choice.RetainTime;
  step.FEffectIndex = choice.EffectIndex;
  step.FTransitionTime = choice.TransitionTime;
  step.FRetainTime = choice.RetainTime;
  return changed;
}

// The choice on the panel; a transition time that is not chosen counts as 2 seconds.
TransitionChoice ChosenTransition(const QListWidget& effects, const QComboBox& times, const QSpinBox& retain) {
  const int index = times.currentIndex();
  const int t = index >= 0 && index <= 9 ? index + 1 : 2;
  return {effects.currentRow(), t, retain.value()};
}

}  // namespace

void Tfrmleafcast::ConnectEffectHandlers() {
  connect(lstEffectLists, &ClickListBox::Click, this, &Tfrmleafcast::lstEffectListsClick);
  connect(lstEffectLists, &ClickListBox::MouseMove, this, &Tfrmleafcast::lstEffectListsMouseMove);
  connect(cbbTransitionTime, &QComboBox::activated, this, &Tfrmleafcast::cbbTransitionTimeChange);
  connect(udTime, &UpDownBox::Click, this, &Tfrmleafcast::udTimeClick);
  // Keys reach the up-down first, which hands them to its edit directly.
  auto* digits = new CharacterFilter(udTime, [this](QChar key) { return edttimeKeyPress(key); });
  udTime->installEventFilter(digits);
  edttime->installEventFilter(digits);
  connect(mmoDescription, &QPlainTextEdit::textChanged, this, &Tfrmleafcast::mmoDescriptionChange);
  connect(actApplySelect, &QAction::triggered, this, &Tfrmleafcast::actApplySelectExecute);
  connect(actApplyall, &QAction::triggered, this, &Tfrmleafcast::actApplyallExecute);
  connect(flsEffect, &MovieView::PlayingChanged, this, &Tfrmleafcast::flsEffectPlayingChanged);
}

std::shared_ptr<lc::TStepItems> Tfrmleafcast::SelectedStep() const {
  const int s = ievMleft->selectedIndex();
  if (s < 0 || s >= FStepList.StepCount()) return nullptr;
  return FStepList.GetStep(s);
}

void Tfrmleafcast::UpdateEffectPreview() {
  if (flsEffect->IsPlaying()) {
    Dialogs().ShowMessage(this, QString::fromStdString(common::UiStrings[20]),
                          QString::fromStdString(common::UiStrings[12]), MessageButtons::Ok, MessageIcon::Information);
    // The refused choice must not stay on show, or the apply commands would write an
    // effect the user was just told was not taken.
    lstEffectLists->setCurrentRow(FEffectInUse.Effect);
    cbbTransitionTime->setCurrentIndex(FEffectInUse.TimeIndex);
    return;
  }
  KeepEffectChoice();
  FPreviewBehind = false;
  const QString P = QString::fromStdString(common::AddBackslash(FWorkDir.toStdString())) +
                    QStringLiteral("effectpreview/files/userconfig/UserConfig.xml");
  if (!QFileInfo::exists(P)) return;
  const int E = lstEffectLists->currentRow();
  const int T = cbbTransitionTime->currentIndex() + 1;
  // A configuration that cannot be rewritten leaves the movie showing the last effect.
  if (!WriteEffectPreviewConfig(P, E, T)) return;
  flsEffect->CallFunction(QString::fromLatin1(kEffectPreviewReload));
}

void Tfrmleafcast::FollowEffectPreview() {
  KeepEffectChoice();
  if (flsEffect->IsPlaying()) {
    FPreviewBehind = true;
    return;
  }
  UpdateEffectPreview();
}

void Tfrmleafcast::flsEffectPlayingChanged(bool playing) {
  if (!playing && FPreviewBehind) UpdateEffectPreview();
}

void Tfrmleafcast::KeepEffectChoice() {
  FEffectInUse = {lstEffectLists->currentRow(), cbbTransitionTime->currentIndex()};
}

void Tfrmleafcast::ResetEffectControls() {
  cbbTransitionTime->setCurrentIndex(2);
  udTime->setValue(2);
  tbZoom->setValue(100);
  lstEffectLists->setCurrentRow(2);
  KeepEffectChoice();
}

void Tfrmleafcast::lstEffectListsClick() { UpdateEffectPreview(); }

void Tfrmleafcast::cbbTransitionTimeChange() { UpdateEffectPreview(); }

void Tfrmleafcast::lstEffectListsMouseMove(QPoint pos) {
  if (const QListWidgetItem* item = lstEffectLists->itemAt(pos)) lstEffectLists->setToolTip(item->text());
}

bool Tfrmleafcast::edttimeKeyPress(QChar key) {
  return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QChar(8);
}

void Tfrmleafcast::udTimeClick() {
  const std::shared_ptr<lc::TStepItems> step = SelectedStep();
  if (!step) return;
  if (step->FRetainTime != udTime->value()) {
    step->FRetainTime = udTime->value();
    FModified = true;
  }
}

void Tfrmleafcast::mmoDescriptionChange() {
  if (FStepList.StepCount() == 0) return;
  const std::shared_ptr<lc::TStepItems> step = SelectedStep();
  if (!step || step->FDescription == mmoDescription->toPlainText()) return;
  step->FDescription = mmoDescription->toPlainText();
  // A typed description is saved with the book; opening another project must ask first.
  FModified = true;
}

void Tfrmleafcast::actApplySelectExecute() {
  if (FStepList.StepCount() == 0) return;
  if (const std::shared_ptr<lc::TStepItems> step = SelectedStep())
    FModified = ApplyTransition(*step, ChosenTransition(*lstEffectLists, *cbbTransitionTime, *udTime)) || FModified;
}

void Tfrmleafcast::actApplyallExecute() {
  if (FStepList.StepCount() == 0) return;
  const TransitionChoice choice = ChosenTransition(*lstEffectLists, *cbbTransitionTime, *udTime);
  for (const std::shared_ptr<lc::TStepItems>& step : FStepList.FSteps)
    FModified = ApplyTransition(*step, choice) || FModified;
}
