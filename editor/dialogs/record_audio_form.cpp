// The narration dialog's form: its controls, creation, layout and closing.
#include "editor/dialogs/record_audio_dialog.h"

#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "common/window_helpers.h"
#include "editor/widgets/color_shape.h"
#include "editor/widgets/named.h"
#include "platform/audio/audio_components.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace {

// Without the notes the dialog is kNarrowWidth wide; with them it is kWideWidth, and the notes
// panel takes exactly the difference, 825 − 427 = 398 pixels.
constexpr int kNarrowWidth = 427;
constexpr int kWideWidth = 825;
constexpr int kHeight = 405;
constexpr int kCounterStripColor = 13147035;
// Both timers tick once a second.
constexpr int kTimerInterval = 1000;

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* button = Named(new QPushButton(QString::fromLatin1(caption), parent), name);
  button->setGeometry(geometry);
  return button;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* label = Named(new QLabel(QString::fromLatin1(caption), parent), name);
  label->setGeometry(geometry);
  return label;
}

struct ButtonSpec {
  const char* name;
  const char* caption;
};
using ButtonRow = std::array<QPushButton*, 5>;

// Three buttons side by side, then the pause and resume buttons of the first one, which
// are designed below it and hidden; creation moves them onto it.
ButtonRow MakeButtonRow(QGroupBox* group, const std::array<ButtonSpec, 5>& specs) {
  ButtonRow row{};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const int column = int(i % 3);
    const int line = int(i / 3);
    row.at(i) = Button(group, specs.at(i).name, specs.at(i).caption, QRect(10 + 130 * column, 28 + 36 * line, 122, 30));
    if (line > 0) row.at(i)->hide();
  }
  return row;
}

}  // namespace

// There is no parent widget, so centring is done by hand in showEvent. BuildForm creates the audio
// components before ConnectHandlers connects to them, and FormCreate fills the page list last.
TfrmRecordAudio::TfrmRecordAudio(RecordAudioContext context) : QDialog(nullptr), FContext(std::move(context)) {
  BuildForm();
  ConnectHandlers();
  FormCreate();
}

// A dialog released while an encoding runs still finishes it, so the page keeps either
// its old narration or the new one.
TfrmRecordAudio::~TfrmRecordAudio() {
  // Disconnecting first means no Done signal reaches this dialog's handlers while it is being
  // destroyed.
  for (lc::audio::AudioComponent* component :
       {static_cast<lc::audio::AudioComponent*>(wvtWavOut.get()), static_cast<lc::audio::AudioComponent*>(mp3out.get()),
        static_cast<lc::audio::AudioComponent*>(dxdtplay.get())})
    component->disconnect(this);
  mp3out->WaitForEnd();
  // Runs only after the encoder has ended, so the files it works on are no longer being written.
  SettleNarrationFiles();
}

void TfrmRecordAudio::BuildForm() {
  setObjectName(QStringLiteral("frmRecordAudio"));
  setWindowTitle(QStringLiteral("Record Audio Narration"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
  // The dialog starts narrow; ApplyNotesLayout widens it when the notes are shown.
  setFixedSize(kNarrowWidth, kHeight);

  shp1 = Named(new ColorShape(ColorShape::Figure::Rectangle, this), "shp1");
  shp1->setGeometry(0, 0, kNarrowWidth, 34);
  shp1->SetBrushColor(kCounterStripColor);
  lbCount = Label(this, "lbCount", "Page 0 of 0", QRect(12, 9, 400, 16));
  cbbfile = Named(new QComboBox(this), "cbbfile");
  cbbfile->setGeometry(12, 44, 403, 24);

  lbREC = Label(this, "lbREC", "REC:", QRect(12, 80, 34, 18));
  shpColor = Named(new ColorShape(ColorShape::Figure::Circle, this), "shpColor");
  shpColor->setGeometry(48, 81, 16, 16);
  shpColor->SetBrushColor(0);
  lbTime1 = Label(this, "lbTime1", "Time:", QRect(238, 80, 44, 18));
  lbTime = Label(this, "lbTime", "00:00:00", QRect(284, 80, 120, 18));

  grpRecord = Named(new QGroupBox(QStringLiteral("Record Audio"), this), "grpRecord");
  grpRecord->setGeometry(12, 106, 403, 72);
  const ButtonRow record = MakeButtonRow(grpRecord, {{{"btnRecord", "Start Record"},
                                                      {"btnStopRecord", "Stop Record"},
                                                      {"btnImportaudio", "Import Audio"},
                                                      {"btnpauserecord", "Pause Record"},
                                                      {"btnresumeRecord", "Resume Record"}}});
  btnRecord = record.at(0);
  btnStopRecord = record.at(1);
  btnImportaudio = record.at(2);
  btnpauserecord = record.at(3);
  btnresumeRecord = record.at(4);

  grpPlayAudio = Named(new QGroupBox(QStringLiteral("Play Audio"), this), "grpPlayAudio");
  grpPlayAudio->setGeometry(12, 188, 403, 72);
  const ButtonRow play = MakeButtonRow(grpPlayAudio, {{{"btnPlayAudio", "Play Audio"},
                                                       {"btnStopPlay", "Stop Play"},
                                                       {"btnDelete", "Delete Audio"},
                                                       {"btnPausePlay", "Pause Play"},
                                                       {"btnResumePlay", "Resume Play"}}});
  btnPlayAudio = play.at(0);
  btnStopPlay = play.at(1);
  btnDelete = play.at(2);
  btnPausePlay = play.at(3);
  btnResumePlay = play.at(4);

  chkshownotes = Named(new QCheckBox(QStringLiteral("Show notes"), this), "chkshownotes");
  chkshownotes->setGeometry(12, 276, 200, 22);
  btnOK = Button(this, "btnOK", "OK", QRect(315, 360, 100, 30));
  btnOK->setDefault(true);

  pnlRight = Named(new QWidget(this), "pnlRight");
  // The panel sits just right of the narrow area, so it lies outside the dialog until the dialog
  // widens.
  pnlRight->setGeometry(kNarrowWidth, 0, kWideWidth - kNarrowWidth, kHeight);
  mmodesc = Named(new QPlainTextEdit(pnlRight), "mmodesc");
  // The memo fills the panel inside margins: 398 − 16 = 382 wide and 405 − 24 = 381 high.
  mmodesc->setGeometry(4, 12, kWideWidth - kNarrowWidth - 16, kHeight - 24);
  pnlRight->hide();

  tmrAudio = Named(new QTimer(this), "tmrAudio");
  tmrAudio->setInterval(kTimerInterval);
  tmrrecord = Named(new QTimer(this), "tmrrecord");
  tmrrecord->setInterval(kTimerInterval);
  // tmrrecord runs for the dialog's whole life; tmrAudio is only configured here, and CloseNow
  // stops it.
  tmrrecord->start();

  // The components come from the context's audio factory and are owned by this dialog.
  wvtWavOut = FContext.Audio.CreateRecorder();
  mp3out = FContext.Audio.CreateEncoder();
  dxdtplay = FContext.Audio.CreatePlayer();
}

void TfrmRecordAudio::ConnectHandlers() {
  // Only a choice of the user's runs the page change; the dialog's own selections do not.
  connect(cbbfile, &QComboBox::activated, this, &TfrmRecordAudio::cbbfileChange);
  connect(btnRecord, &QPushButton::clicked, this, &TfrmRecordAudio::btnRecordClick);
  connect(btnpauserecord, &QPushButton::clicked, this, &TfrmRecordAudio::btnpauserecordClick);
  connect(btnresumeRecord, &QPushButton::clicked, this, &TfrmRecordAudio::btnresumeRecordClick);
  connect(btnStopRecord, &QPushButton::clicked, this, &TfrmRecordAudio::btnStopRecordClick);
  connect(btnImportaudio, &QPushButton::clicked, this, &TfrmRecordAudio::btnImportaudioClick);
  connect(btnPlayAudio, &QPushButton::clicked, this, &TfrmRecordAudio::btnPlayAudioClick);
  connect(btnPausePlay, &QPushButton::clicked, this, &TfrmRecordAudio::btnPausePlayClick);
  connect(btnResumePlay, &QPushButton::clicked, this, &TfrmRecordAudio::btnResumePlayClick);
  connect(btnStopPlay, &QPushButton::clicked, this, &TfrmRecordAudio::btnStopPlayClick);
  connect(btnDelete, &QPushButton::clicked, this, &TfrmRecordAudio::btnDeleteClick);
  connect(chkshownotes, &QCheckBox::clicked, this, &TfrmRecordAudio::chkshownotesClick);
  connect(mmodesc, &QPlainTextEdit::textChanged, this, &TfrmRecordAudio::mmodescChange);
  connect(btnOK, &QPushButton::clicked, this, &TfrmRecordAudio::btnOKClick);
  connect(tmrAudio, &QTimer::timeout, this, &TfrmRecordAudio::tmrAudioTimer);
  connect(tmrrecord, &QTimer::timeout, this, &TfrmRecordAudio::tmrrecordTimer);
  connect(wvtWavOut.get(), &lc::audio::AudioComponent::Done, this, &TfrmRecordAudio::wvtWavOutDone);
  connect(mp3out.get(), &lc::audio::AudioComponent::Done, this, &TfrmRecordAudio::mp3outDone);
  connect(dxdtplay.get(), &lc::audio::AudioComponent::Done, this, &TfrmRecordAudio::dxdtplayDone);
}

void TfrmRecordAudio::FormCreate() {
  common::TranslateForm(this, common::LanguageFile);
  FBusy = false;
  FCloseWhenDone = false;
  FLastPageIndex = 0;
  // FLastPageIndex is reset before filling, so the list opens on the first page.
  FillPageCombo();
  ShowFirstPage();
  FRecordPage = 0;
  FRecording = false;
  // The pause and resume buttons are moved onto their start button's place, so they take its spot
  // when they are shown.
  btnpauserecord->move(btnRecord->pos());
  btnresumeRecord->move(btnRecord->pos());
  btnPausePlay->move(btnPlayAudio->pos());
  btnResumePlay->move(btnPlayAudio->pos());
  UpdatePlayButtons();
}

void TfrmRecordAudio::showEvent(QShowEvent* event) {
  // The layout follows the check box on every show, but centring happens only on the first one, so
  // later shows keep wherever the dialog was moved.
  ApplyNotesLayout();
  if (!FShownBefore) CenterOnMainWindow();
  FShownBefore = true;
  QDialog::showEvent(event);
}

void TfrmRecordAudio::ApplyNotesLayout() {
  pnlRight->setVisible(chkshownotes->isChecked());
  setFixedSize(chkshownotes->isChecked() ? kWideWidth : kNarrowWidth, kHeight);
}

void TfrmRecordAudio::chkshownotesClick() {
  ApplyNotesLayout();
  // A width change would shift the dialog off centre, so it is centred on the main window again.
  CenterOnMainWindow();
}

void TfrmRecordAudio::CenterOnMainWindow() {
  if (!FContext.MainWindow) {
    common::CenterOnScreen(this);
    return;
  }
  const QRect owner = FContext.MainWindow->frameGeometry();
  const QRect own = frameGeometry();
  // Frame geometries include the title bar; an owner centred at (800, 450) and a 427×405 frame
  // give (800 − 213, 450 − 202) = (587, 248).
  move(owner.center() - QPoint(own.width() / 2, own.height() / 2));
}

// Escape and the title-bar button take the OK path, so a running encoding or playback is awaited
// the same way.
void TfrmRecordAudio::reject() { btnOKClick(); }

void TfrmRecordAudio::CloseNow() {
  tmrAudio->stop();
  // tmrAudio is stopped before done(), so it cannot tick after the dialog has closed.
  done(QDialog::Accepted);
}
