#include "player/preview_form.h"

#include "common/paths.h"
#include "common/private_folder.h"
#include "common/protocol/exe_config.h"
#include "player/appended_file.h"
#include "player/main_icon.h"
#include "player/player_folder.h"
#include "player/temp_file.h"
#include "player/unpack_progress.h"
#include "player/unzip_package.h"
#include "player/window_size.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <exception>
#include <iostream>

namespace player {

namespace {

constexpr int kDesignWidth = 608;
constexpr int kDesignHeight = 468;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmPreview::TfrmPreview(std::string exeName, QWidget* parent, std::function<bool()> endRequested)
    : QWidget(parent),
      fls1(new TShockwaveFlash(this)),
      FExeName(std::move(exeName)),
      FEndRequested(std::move(endRequested)) {
  setObjectName("frmPreview");
  fls1->setObjectName("fls1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fls1);
  connect(fls1, &TShockwaveFlash::FSCommand, this, &TfrmPreview::fls1FSCommand);
  resize(kDesignWidth, kDesignHeight);
  setWindowIcon(LoadMainIcon(FExeName));
  qApp->installEventFilter(this);
  FormCreate();
}

TfrmPreview::~TfrmPreview() {
  qApp->removeEventFilter(this);
  FormClose();  // the unpacked book never outlives its window, closed or not
}

void TfrmPreview::AddStartError(const std::string& text) {
  if (!FStartError.isEmpty()) FStartError += '\n';
  FStartError += Q(text);
}

void TfrmPreview::FormCreate() {
  const protocol::TExeConfig defaults;
  FExeCaption = defaults.ExeCaption;
  FWindowOpenMode = defaults.WindowOpenMode;
  FWindowOpenWidth = defaults.WindowOpenWidth;
  FWindowOpenHeight = defaults.WindowOpenHeight;

  try {
    FDataDir = common::GetCommonAppDataFolder() + "/Corvale/Tessaly";
  } catch (const std::exception& e) {
    AddStartError(std::string("The book in this program cannot be unpacked. ") + e.what());
    ApplyWindowSettings();
    return;
  }
  // The book may be the user's own; nobody else on the machine reads it.
  if (!CreatePrivateFolder(FDataDir)) {
    AddStartError("The book in this program cannot be unpacked: the folder \"" + FDataDir + "\" cannot be made.");
    ApplyWindowSettings();
    return;
  }

  // A fresh folder of this player's own: nothing of a book played before can pass for this
  // book's files, and another player running meanwhile keeps its own.
  FFolder = std::make_unique<PlayerFolder>(FDataDir);
  if (FFolder->Path().empty()) {
    AddStartError("The book in this program cannot be unpacked: " + FFolder->Error() + ".");
    ApplyWindowSettings();
    return;
  }
  FPreviewDir = FFolder->Path();

  LoadPackage();
  if (FAbandoned) return;
  const std::string configPath = FPreviewDir + "/" + protocol::kExeConfigFileName;
  if (QFileInfo::exists(Q(configPath))) ReadExeConfig(configPath);
  ApplyWindowSettings();
}

void TfrmPreview::LoadPackage() {
  // Copying a large book out and unpacking it take a while: the progress shows, and a
  // request to end the program (or Cancel) stops either at once.
  UnpackProgress progress(FEndRequested);
  const auto stopped = [&progress, this] { return progress.Cancelled() || (FEndRequested && FEndRequested()); };
  // The archive is copied into a file without a name, in this player's own folder: nobody
  // else can find or plant it, and it goes with the player however the player ends, even
  // killed; its space is the disk's again once `archive` goes, whatever happens below.
  const TempFile archive(FPreviewDir, common::FileNameNoExt(FExeName), ".KVR");
  if (!archive.IsOpen()) {
    AddStartError("The book in this program cannot be unpacked. " + archive.Error());
    return;
  }
  std::string why;
  if (!ExtractAppendedFile(FExeName, archive.Fd(), why, [&progress] { return progress(0, 0); })) {
    if (stopped()) {
      FAbandoned = true;
      return;
    }
    // A bare player has nothing to tell; anything else after it was meant to be a book.
    if (!why.empty()) AddStartError("This program carries no book that can be played: " + why + ".");
    return;
  }
  const bool unpacked = UnzipPackage(archive.Fd(), progress);
  if (stopped()) {
    FAbandoned = true;
    return;
  }
  if (!unpacked) return;
  const std::string movie = common::AddBackslash(FPreviewDir) + kMovieFileName;
  if (!QFileInfo(Q(movie)).isFile()) {
    AddStartError(std::string("The book in this program cannot be played: its viewer \"") + kMovieFileName +
                  "\" is missing or damaged.");
    return;
  }
  fls1->SetMovie(Q(movie));
  fls1->Play();
}

bool TfrmPreview::UnzipPackage(int archive, UnpackProgress& progress) {
  const TUnzipResult result = player::UnzipPackage(
      archive, FPreviewDir, {}, [&progress](std::uint64_t done, std::uint64_t total) { return progress(done, total); });
  if (progress.Cancelled() || (FEndRequested && FEndRequested())) return false;
  if (!result.Error.empty()) {
    AddStartError("The book in this program cannot be unpacked: " + result.Error + ".");
    return false;
  }
  if (!result.Skipped.empty()) {
    std::string list;
    for (const std::string& skipped : result.Skipped) {
      std::cerr << "preview: left out " << skipped << '\n';
      if (list.size() < 400) list += "\n" + skipped;
    }
    const size_t count = result.Skipped.size();
    AddStartError(std::to_string(count) + (count == 1 ? " file" : " files") +
                  " of this book could not be unpacked; its pages may show gaps:" + list);
  }
  return true;
}

void TfrmPreview::ReadExeConfig(const std::string& path) {
  protocol::TExeConfig config{FExeCaption, FWindowOpenMode, FWindowOpenWidth, FWindowOpenHeight};
  const std::string error = protocol::ReadExeConfig(path, config);
  if (!error.empty()) {
    AddStartError("The window settings of this book cannot be read, so it opens in a window of its own size. " + error);
    return;
  }
  FExeCaption = config.ExeCaption;
  FWindowOpenMode = config.WindowOpenMode;
  FWindowOpenWidth = config.WindowOpenWidth;
  FWindowOpenHeight = config.WindowOpenHeight;
}

void TfrmPreview::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = geometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

void TfrmPreview::ApplyWindowSettings() {
  // The caption doubles as the application's name, so the desktop shows the book's title
  // wherever it names the program.
  QGuiApplication::setApplicationDisplayName(Q(FExeCaption));
  setWindowTitle(QGuiApplication::applicationDisplayName());
  switch (FWindowOpenMode) {
    case 0:
      setWindowState(Qt::WindowMaximized);
      break;
    case 1: {
      const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
      resize(FitWindowSize(FWindowOpenWidth, FWindowOpenHeight, shown ? shown->availableGeometry().size() : QSize()));
      CenterOnScreen();
      break;
    }
    default:
      EnterFullScreen();
      break;
  }
}

void TfrmPreview::EnterFullScreen() {
  if (windowState() & Qt::WindowMaximized) setWindowState(windowState() & ~Qt::WindowMaximized);
  // A full-screen window has no caption and no frame; the desktop takes them away and
  // fits the window to the screen. Where no window manager runs, nobody would fit it, so
  // the window takes the screen's size itself.
  setWindowState(Qt::WindowFullScreen);
  if (QWindow* window = windowHandle(); window && screen()) window->setGeometry(screen()->geometry());
}

void TfrmPreview::LeaveFullScreen() {
  // The window comes back with its frame, maximized rather than at its earlier size.
  setWindowState(Qt::WindowNoState);
  setWindowState(Qt::WindowMaximized);
}

void TfrmPreview::fls1FSCommand(const QString& command, const QString& args) {
  if (command != QLatin1String("fullscreen")) return;
  if (args == QLatin1String("true"))
    EnterFullScreen();
  else if (args == QLatin1String("false"))
    LeaveFullScreen();
}

void TfrmPreview::FormKeyPress(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Escape) LeaveFullScreen();
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the window first and is then handed to the focused widget; taken
  // here it is seen once, and the viewer still gets it.
  if (event->type() == QEvent::KeyPress && windowHandle() != nullptr &&
      watched == static_cast<QObject*>(windowHandle()))
    FormKeyPress(static_cast<const QKeyEvent&>(*event));
  return QWidget::eventFilter(watched, event);
}

void TfrmPreview::FormResize() {
  // Keys go to the viewer's page, whatever had the focus before.
  QWidget* target = fls1;
  for (QWidget* child : fls1->findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus) {
      target = child;
      break;
    }
  }
  target->setFocus(Qt::OtherFocusReason);
}

void TfrmPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfrmPreview::FormClose() {
  if (FFolder) FFolder->Remove();
}

void TfrmPreview::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace player
