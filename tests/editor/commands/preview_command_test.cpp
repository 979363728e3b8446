#include "editor/commands/preview_command.h"

#include "editor/dialogs/preview_form.h"
#include "editor/jobs/progress_window.h"
#include "platform/flash/movie_view.h"
#include "tests/editor/publish/render_pass_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

class PreviewCommandTest : public RenderPassFixture {
 protected:
  // Waits for the preview window, notes what it shows, then ends it with `close`.
  void WhenShown(std::function<void(TfrmPreview&)> close) {
    auto* poll = new QTimer(&FMainWindow);
    QObject::connect(poll, &QTimer::timeout, [this, poll, close] {
      auto* form = qobject_cast<TfrmPreview*>(QApplication::activeModalWidget());
      if (!form) return;
      poll->stop();
      FShown = true;
      FMovie = form->flsPreview->Movie();
      FPanelHidden = form->pnl1->isHidden();
      FCaption = form->windowTitle();
      FFolderWhileShown = QFile::exists(Work(QStringLiteral("Preview/files/userconfig/UserConfig.xml"))) &&
                          QFile::exists(Work(QStringLiteral("Preview/Presenter.js")));
      close(*form);
    });
    poll->start(20);
  }

  bool FShown = false;
  QString FMovie;
  bool FPanelHidden = false;
  QString FCaption;
  bool FFolderWhileShown = false;
};

TEST_F(PreviewCommandTest, PlaysTheRenderedBookAndRemovesItsFolderWhenTheWindowCloses) {
  struct Case {
    const char* how;
    std::function<void(TfrmPreview&)> close;
  };
  for (const Case& c :
       {Case{"OK", [](TfrmPreview& f) { f.btnOK->click(); }}, Case{"system menu", [](TfrmPreview& f) { f.close(); }}}) {
    FPageList.clear();
    FStepList.ClearSteps();
    AddPage(QStringLiteral("1.jpg"), QSize(300, 200))->AddVect(Item(lc::VectKind::Box, 5, 5, 50, 50));
    FShown = false;
    FStatus->setText(QStringLiteral("Page 1 of 1"));
    WhenShown(c.close);
    TRenderPassTarget target = Target();
    actSelectTemplateExecute(target, FWorkDir, FStatus);

    EXPECT_TRUE(FShown) << c.how;
    EXPECT_EQ(FMovie, Work(QStringLiteral("Preview/Presenter.js"))) << c.how;
    EXPECT_TRUE(FFolderWhileShown) << c.how;
    EXPECT_TRUE(FPanelHidden) << c.how;
    EXPECT_EQ(FCaption, QStringLiteral("Preview"));
    EXPECT_FALSE(QDir(Work(QStringLiteral("Preview"))).exists()) << c.how;
    EXPECT_TRUE(FStatus->text().isEmpty()) << c.how;
    EXPECT_EQ(frmProgress(), nullptr) << c.how;
    // What belongs to the working folder stays.
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("files/modepic/1.jpg")))) << c.how;
  }
}

// The preview plays the book in the viewer: it reports playing while the window is open.
TEST_F(PreviewCommandTest, ThePreviewPlaysTheBookInTheViewer) {
  // The real viewer in place of the fixture's stand-in.
  QFile::remove(App(QStringLiteral("Default/Presenter.js")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFCAST_APP_DIR "/Default/Presenter.js"),
                          App(QStringLiteral("Default/Presenter.js"))));
  for (int i = 1; i <= 3; ++i) AddPage(QStringLiteral("%1.jpg").arg(i), QSize(600, 800));
  bool played = false;
  WhenShown([&played](TfrmPreview& form) {
    auto wait = [](int ms) {
      QEventLoop loop;
      QTimer::singleShot(ms, &loop, &QEventLoop::quit);
      loop.exec();
    };
    form.resize(1100, 760);
    QElapsedTimer clock;
    clock.start();
    while (!form.flsPreview->IsPlaying() && clock.elapsed() < 20000) wait(50);
    played = form.flsPreview->IsPlaying();
    // A picture for the reader of the test's output only: the page has a moment to draw.
    const QString dir = qEnvironmentVariable("LEAFCAST_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      wait(600);
      form.grab().save(QDir(dir).filePath(QStringLiteral("editor_preview.png")));
    }
    form.btnOK->click();
  });
  TRenderPassTarget target = Target();
  actSelectTemplateExecute(target, FWorkDir, FStatus);
  EXPECT_TRUE(FShown);
  EXPECT_TRUE(played);
}

// A large book's preview folder takes a while to remove; the window keeps handling its
// events meanwhile. A timer started as the preview window goes away finds the folder still
// there only when the removal runs beside the window thread: removed on that thread, the
// folder is gone before any timer can fire.
TEST_F(PreviewCommandTest, TheWindowKeepsTurningWhileThePreviewFolderIsRemoved) {
  AddPage(QStringLiteral("1.jpg"), QSize(300, 200));
  const QString preview = Work(QStringLiteral("Preview"));
  bool fired = false;
  bool folderWhenFired = false;
  WhenShown([&](TfrmPreview& form) {
    // The pages of a large book, as far as removing them goes.
    const QString bulk = preview + QStringLiteral("/files/bulk");
    ASSERT_TRUE(QDir().mkpath(bulk));
    for (int i = 0; i < 3000; ++i) {
      QFile page(bulk + QStringLiteral("/%1.jpg").arg(i));
      ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    QObject::connect(&form, &QObject::destroyed, &FMainWindow, [&] {
      QTimer::singleShot(0, &FMainWindow, [&] {
        fired = true;
        folderWhenFired = QDir(preview).exists();
      });
    });
    form.btnOK->click();
  });
  TRenderPassTarget target = Target();
  actSelectTemplateExecute(target, FWorkDir, FStatus);
  ASSERT_TRUE(FShown);
  EXPECT_TRUE(fired);
  EXPECT_TRUE(folderWhenFired);
  EXPECT_FALSE(QDir(preview).exists());
}

TEST_F(PreviewCommandTest, AFailedPassShowsNoWindowAndLeavesNoFolder) {
  AddPage(QStringLiteral("1.jpg"), QSize(300, 200));
  AddPage(QStringLiteral("2.jpg"), QSize(300, 200));
  QFile::remove(FPageList[1].fileName);
  WhenShown([](TfrmPreview& f) { f.close(); });
  TRenderPassTarget target = Target();
  EXPECT_THROW(actSelectTemplateExecute(target, FWorkDir, FStatus), std::runtime_error);
  EXPECT_FALSE(FShown);
  EXPECT_FALSE(QDir(Work(QStringLiteral("Preview"))).exists());
  EXPECT_EQ(frmProgress(), nullptr);
}

}  // namespace
