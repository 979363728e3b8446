// The main window's Record Audio command.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/dialogs/record_audio_dialog.h"
#include "platform/audio/audio_components.h"
#include "platform/thumbs/thumb_list_view.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include <tuple>
#include <vector>

namespace {

// What the dialog may change in a page: its description and its narration, the file
// included, since a new recording may take the name of the one it replaces.
using NarrationState = std::tuple<QString, QString, std::int32_t, QDateTime, qint64>;

std::vector<NarrationState> Narrations(const lc::TStepList& book) {
  std::vector<NarrationState> states;
  for (int i = 0; i < book.StepCount(); ++i) {
    const lc::TStepItems& page = *book.GetStep(i);
    const QFileInfo sound(page.FPlayName);
    states.emplace_back(page.FDescription, page.FPlayName, page.FPlayTime,
                        sound.exists() ? sound.lastModified() : QDateTime(), sound.exists() ? sound.size() : -1);
  }
  return states;
}

}  // namespace

void Tfrmleafcast::actRecordExecute() {
  // Recordings are written into the working folder's music folder.
  if (!WorkFoldersUsable()) return;
  // Narrations and descriptions are saved with the book; opening another project must
  // ask before it drops new ones.
  const std::vector<NarrationState> before = Narrations(FStepList);
  const auto noteChanges = qScopeGuard([this, &before] {
    if (Narrations(FStepList) != before) FModified = true;
  });
  auto dialog = std::make_unique<TfrmRecordAudio>(
      RecordAudioContext{FStepList, *ievMleft, FMusicDir,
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
