// The editor run as its program runs it (RunMainWindow), with a script in place of its user,
// for the tests of how it ends while it works.
//
//   scripted_editor PROGRAM_FOLDER JOB [PDF]
//
// JOB: "import" imports PDF (the file dialog answers it with that file); "preview" gives the
// book two pages and opens the Preview; "preview-closed" does the same and closes the Preview
// window again; "publish" gives the book two pages and opens the Publish dialog. It prints
// "preview shown" once the Preview window is up, "preview closed" once the Preview has ended
// and "publish dialog shown"; an import is seen in its pages.
#include "common/ui_strings.h"
#include "editor/dialogs/preview_form.h"
#include "editor/dialogs/publish_dialog.h"
#include "editor/main_window_run.h"
#include "editor/mainwindow/frmleafcast.h"
#include "editor/settings/cd_settings.h"
#include "platform/flash/engine_drawing.h"
#include "platform/flash/web_engine_setup.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/editor/mainwindow/two_page_book.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// Runs `action` once a window of type T is up and waits for the user.
template <class T>
void WhenShown(QObject* owner, std::function<void(T&)> action) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, [poll, action] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!window || !window->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    action(*window);
  });
  poll->start(20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scripted_editor PROGRAM_FOLDER JOB [PDF]\n");
    return 2;
  }
  const QString programFolder = QString::fromLocal8Bit(argv[1]);
  const std::string job = argv[2];
  editor::TcdSettingsUnit settingsUnit;
  common::LanguageFile = programFolder.toStdString() + "English.lng";
  common::LoadStringTable(common::UiStrings, common::kHighestUiString, common::LanguageFile, "Strings");

  PrepareWebEngine();
  GuardedApplication app(argc, argv);
  ChooseWebEngineDrawing();
  ScriptedDialogs dialogs;
  Tfrmleafcast window(dialogs, programFolder);
  // Started from the window's event loop, as a click starts it.
  QTimer::singleShot(0, &window, [&] {
    if (job == "import" && argc > 3) {
      dialogs.OpenAnswers.push_back({QString::fromLocal8Bit(argv[3])});
      window.actOpenPDF->trigger();
    } else if (job == "preview" || job == "preview-closed") {
      AddTwoPageBook(window);
      WhenShown<TfrmPreview>(&window, [&](TfrmPreview& preview) {
        Say("preview shown");
        if (job == "preview-closed") preview.btnOK->click();
      });
      window.actSelectTemplate->trigger();
      Say("preview closed");
    } else if (job == "publish") {
      AddTwoPageBook(window);
      WhenShown<TfrmPublish>(&window, [](TfrmPublish&) { Say("publish dialog shown"); });
      window.actPublish->trigger();
    }
  });
  return RunMainWindow(window);
}
