// The main window's Record Audio command.
#include "editor/frmleafcast.h"

#include "editor/record_audio_dialog.h"
#include "platform/audio/audio_components.h"
#include "platform/thumbs/thumb_list_view.h"

#include <QPlainTextEdit>
#include <QScopeGuard>

void Tfrmleafcast::actRecordExecute() {
  auto dialog = std::make_unique<TfrmRecordAudio>(RecordAudioContext{
      FStepList, *ievMleft, FMusicDir,
      // The thumbnail list's selection handler shows the page and selects its thumbnail.
      [this](int index) { emit ievMleft->imageSelect(index); }, FDialogs, *FAudio, this});
  // The dialog edits the descriptions; the description box follows the selected page
  // however the dialog ends, before the dialog is released.
  const auto showDescription = qScopeGuard([this] {
    const int index = ievMleft->selectedIndex();
    if (index >= 0 && index < FStepList.StepCount())
      mmoDescription->setPlainText(FStepList.GetStep(index)->FDescription);
  });
  dialog->exec();
}
