#pragma once

#include "platform/flash/movie_view.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QKeyEvent;

namespace player {

class PlayerFolder;
class UnpackProgress;

// The control that plays the viewer.
using TShockwaveFlash = MovieView;

// The viewer file at the root of every book archive.
inline constexpr char kMovieFileName[] = "Presenter.js";

// The player's only window. It unpacks the book appended to the program file into a
// folder of its own (`PlayerFolder`), no other player's, plays it in the viewer filling the whole window, opens as the
// book's "ExeConfig.xml" asks and removes the unpacked files when it closes. Everything
// that goes wrong on the way is gathered into one message for the user (StartError).
class TfrmPreview : public QWidget {
  Q_OBJECT
 public:
  // `exeName` is the program file that carries the book: the running program itself,
  // except in tests. Starts the way FormCreate says. `endRequested` tells whether the
  // program has been asked to end meanwhile; a long unpacking then stops.
  explicit TfrmPreview(std::string exeName, QWidget* parent = nullptr, std::function<bool()> endRequested = {});
  ~TfrmPreview() override;

  TShockwaveFlash* const fls1;

  void LoadPackage();
  // Unpacks the archive in the open file `archive` into the player's folder, telling
  // `progress`. False when nothing was unpacked (the reason is in StartError, unless the
  // unpacking was stopped).
  bool UnzipPackage(int archive, UnpackProgress& progress);
  void ReadExeConfig(const std::string& path);
  void ApplyWindowSettings();
  void EnterFullScreen();
  void LeaveFullScreen();
  void fls1FSCommand(const QString& command, const QString& args);
  void FormKeyPress(const QKeyEvent& key);

  const std::string& ExeCaption() const { return FExeCaption; }
  int WindowOpenMode() const { return FWindowOpenMode; }
  int WindowOpenWidth() const { return FWindowOpenWidth; }
  int WindowOpenHeight() const { return FWindowOpenHeight; }
  const std::string& DataDir() const { return FDataDir; }
  const std::string& PreviewDir() const { return FPreviewDir; }
  // What the user should be told about the start (the book could not be unpacked, its
  // window settings could not be read); empty when all went well.
  const QString& StartError() const { return FStartError; }
  // The unpacking was stopped (the program was asked to end, or the user cancelled it):
  // the window should not be shown, only closed.
  bool Abandoned() const { return FAbandoned; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Sees every key press of this window before the viewer does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void FormClose();
  void CenterOnScreen();
  void AddStartError(const std::string& text);

  std::string FExeName;
  std::string FExeCaption;
  int FWindowOpenMode = 0;
  int FWindowOpenWidth = 0;
  int FWindowOpenHeight = 0;
  std::string FDataDir;
  std::string FPreviewDir;
  std::unique_ptr<PlayerFolder> FFolder;
  QString FStartError;
  std::function<bool()> FEndRequested;
  bool FAbandoned = false;
};

}  // namespace player
