#include "common/protocol/renderer_protocol.h"
#include "editor/import/pdf_to_image_connector.h"
#include "platform/messages/channel_child.h"
#include "platform/messages/channel_pair.h"
#include "platform/messages/message_channel.h"
#include "test_pdf.h"
#include "tests/support/small_disk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

using namespace std::chrono_literals;
namespace rp = renderer_protocol;

const QString kRenderer = QStringLiteral(LEAFCAST_APP_DIR "/") + rp::kRendererFileName;

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir().mkpath(Out()));
  }

  QString Out() const { return dir_.filePath("normalpic"); }
  QString Pdf() const { return dir_.filePath("doc.pdf"); }
  QStringList Written() const { return QDir(Out()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  QImage Picture(int page) const { return QImage(QDir(Out()).filePath(QStringLiteral("%1.jpg").arg(page))); }

  std::unique_ptr<TPDFToImageConnector> Start() {
    auto connector = std::make_unique<TPDFToImageConnector>("qvl", true, 0, 2, "", 100, kRenderer);
    connector->StartProcessor();
    return connector;
  }

  static bool Reaped(pid_t pid) { return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH; }

  // The renderer on a channel of the test's own, without the connector; `ready` tells whether
  // it reported itself ready.
  struct OwnRenderer {
    platform::ChannelChild child;
    std::unique_ptr<platform::MessageChannel> channel;
    bool ready = false;
  };

  // Starts `own` and waits past its start-up.
  void StartOnOwnChannel(OwnRenderer& own) {
    platform::ChannelPair pair;
    QString error;
    ASSERT_TRUE(platform::MakeChannelPair(pair, error));
    ASSERT_TRUE(own.child.Start(kRenderer, {"-M" + platform::EndpointText(pair.Child), "-Q90"}, pair.Child, error))
        << error.toStdString();
    pair.Child.Reset();
    own.channel = std::make_unique<platform::MessageChannel>(std::move(pair.Own));
    own.ready = false;
    own.channel->SetHandler([&ready = own.ready](const platform::Message& m) {
      ready = ready || (m.Id == rp::kProcessorState && m.WParam == rp::kStateReady);
      return std::int64_t(0);
    });
    ASSERT_TRUE(own.channel->WaitForIdle(30s));
  }

  // Ends the renderer one of the editor's two ways: the quit message, or the editor's end of
  // the channel closed without one.
  static void QuitOrClose(platform::MessageChannel& channel, bool quit) {
    if (quit) {
      platform::Message message;
      message.Id = rp::kQuit;
      ASSERT_TRUE(channel.Post(message));
    } else {
      channel.Close();
    }
  }

  // Handles events until the renderer has ended, for 30 s at most.
  static void WaitForTheEnd(platform::ChannelChild& child) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (child.IsRunning() && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // Ends `own` by the quit message or by closing the channel, and expects it gone within 30 s.
  static void EndAndExpectGone(OwnRenderer& own, bool quit) {
    ASSERT_NO_FATAL_FAILURE(QuitOrClose(*own.channel, quit));
    WaitForTheEnd(own.child);
    EXPECT_FALSE(own.child.IsRunning());
  }

  QTemporaryDir dir_;
};

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 && std::abs(a.blue() - b.blue()) < 16;
}

// Each page asked for is there, complete, when the request returns: right page, right size
// for the resolution.
TEST_F(RendererTest, WritesEachRequestedPageBeforeAnswering) {
  const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
  ASSERT_TRUE(WriteTestPdf(Pdf(), colours));
  for (const int resolution : {72, 144}) {
    SCOPED_TRACE(resolution);
    for (const QString& name : Written()) QFile::remove(QDir(Out()).filePath(name));
    auto connector = Start();
    ASSERT_EQ(connector->State(), rp::kStateReady);
    connector->OpenDocument(Pdf(), Out(), resolution, 1);
    for (int page = 1; page <= 3; ++page) {
      connector->RenderPage(page);
      const QImage picture = Picture(page);
      ASSERT_FALSE(picture.isNull()) << page;
      EXPECT_NEAR(picture.width(), 200 * resolution / 72, 1);
      EXPECT_NEAR(picture.height(), 100 * resolution / 72, 1);
      EXPECT_TRUE(Near(picture.pixelColor(picture.rect().center()), colours[page - 1])) << page;
    }
    connector->EndJob();
  }
}

// Ending the job after page 3 of 10 leaves exactly pages 1 to 3: pages rendered ahead never
// show up as pictures, nor as files of any other name. The renderer is gone afterwards.
TEST_F(RendererTest, EndingTheJobEarlyLeavesOnlyTheRequestedPages) {
  QList<QColor> colours;
  for (int i = 0; i < 10; ++i) colours << QColor::fromHsv(i * 36, 255, 255);
  ASSERT_TRUE(WriteTestPdf(Pdf(), colours));
  pid_t pid = 0;
  {
    auto connector = Start();
    pid = static_cast<pid_t>(connector->ProcessorWindow());
    connector->OpenDocument(Pdf(), Out(), 125, 1);
    for (int page = 1; page <= 3; ++page) connector->RenderPage(page);
    connector->EndJob();
    EXPECT_EQ(Written(), (QStringList{"1.jpg", "2.jpg", "3.jpg"}));
  }
  EXPECT_TRUE(Reaped(pid));
  EXPECT_EQ(Written(), (QStringList{"1.jpg", "2.jpg", "3.jpg"}));
}

// Bad input gets no picture and does not end the renderer: it still serves the next job.
TEST_F(RendererTest, BadInputWritesNothingAndKeepsServing) {
  ASSERT_TRUE(WriteTestPdf(Pdf(), {Qt::red, Qt::green}));
  QFile text(dir_.filePath("notes.pdf"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a PDF at all\n");
  text.close();

  auto connector = Start();
  connector->OpenDocument(text.fileName(), Out(), 125, 1);
  connector->RenderPage(1);
  connector->EndJob();
  connector->OpenDocument(dir_.filePath("missing.pdf"), Out(), 125, 1);
  connector->RenderPage(1);
  connector->EndJob();
  connector->OpenDocument(Pdf(), dir_.filePath("no such folder"), 125, 1);
  connector->RenderPage(1);
  connector->EndJob();
  connector->OpenDocument(Pdf(), Out(), 125, 1);
  connector->RenderPage(0);
  connector->RenderPage(3);
  connector->RenderPage(-1);
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_EQ(connector->State(), rp::kStateReady);

  connector->RenderPage(2);
  connector->EndJob();
  EXPECT_EQ(Written(), QStringList{"2.jpg"});
}

// A picture that finds no room on the disk is answered as such, with the system's reason, apart
// from a page that cannot be drawn; nothing of it is left behind, and once there is room again
// the renderer writes the next page.
TEST_F(RendererTest, APictureWithNoRoomIsToldWithTheSystemsReason) {
  ASSERT_TRUE(WriteTestPdf(Pdf(), {Qt::red, Qt::green}));
  const SmallDisk disk(Out().toStdString(), 64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  QFile filler(QDir(Out()).filePath("filler"));
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
  const QByteArray block(4096, 'x');
  while (filler.write(block) == block.size() && filler.flush()) {
  }
  filler.close();

  auto connector = Start();
  ASSERT_EQ(connector->OpenDocument(Pdf(), Out(), 125, 1), TRendererAnswer::Done);
  EXPECT_EQ(connector->RenderPage(1), TRendererAnswer::NotWritten);
  EXPECT_EQ(connector->PageError(), ENOSPC);
  EXPECT_EQ(Written(), QStringList{"filler"});
  EXPECT_EQ(connector->State(), rp::kStateReady);

  ASSERT_TRUE(filler.remove());
  EXPECT_EQ(connector->RenderPage(2), TRendererAnswer::Done);
  EXPECT_EQ(connector->PageError(), 0);
  EXPECT_EQ(connector->RenderPage(3), TRendererAnswer::Refused);  // no such page: not drawn
  EXPECT_EQ(connector->PageError(), 0);
  connector->EndJob();
  EXPECT_EQ(Written(), QStringList{"2.jpg"});
}

// A page of absurd size is rendered smaller rather than taking all memory, small enough for
// the editor to load.
TEST_F(RendererTest, HugePageIsRenderedWithinBounds) {
  ASSERT_TRUE(WriteTestPdf(Pdf(), {Qt::blue}, {14400, 7200}));
  auto connector = Start();
  connector->OpenDocument(Pdf(), Out(), 125, 1);
  connector->RenderPage(1);
  connector->EndJob();
  const QImage picture = Picture(1);
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(qint64(picture.width()) * picture.height(), 16LL * 1024 * 1024);
  EXPECT_NEAR(double(picture.width()) / picture.height(), 2.0, 0.01);
}

// The renderer ends by itself on the quit message, and also when the editor's end of the
// channel closes without one.
TEST_F(RendererTest, EndsOnQuitOrWhenTheEditorGoes) {
  for (const bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "closed");
    OwnRenderer own;
    ASSERT_NO_FATAL_FAILURE(StartOnOwnChannel(own));
    EXPECT_TRUE(own.ready);
    ASSERT_NO_FATAL_FAILURE(EndAndExpectGone(own, quit));
  }
}

// While a page takes minutes to draw, the renderer still handles what the editor sends: the
// editor can stop waiting, the end of the job is answered at once and the renderer serves the
// next job.
TEST_F(RendererTest, TheEndOfTheJobIsAnsweredWhileAPageIsDrawn) {
  ASSERT_TRUE(WriteSlowPdf(Pdf()));
  const QString quick = dir_.filePath("quick.pdf");
  ASSERT_TRUE(WriteTestPdf(quick, {Qt::red}));
  auto connector = Start();
  bool cancelled = false;
  connector->SetCancelTest([&cancelled] { return cancelled; });
  // The user's stop, a moment into a page that takes minutes: the moment is the scene.
  QTimer::singleShot(300, [&cancelled] { cancelled = true; });
  ASSERT_EQ(connector->OpenDocument(Pdf(), Out(), 125, 1), TRendererAnswer::Done);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(connector->RenderPage(1), TRendererAnswer::Cancelled);
  connector->EndJob();
  EXPECT_LT(clock.elapsed(), 3000);                // the page alone takes minutes
  EXPECT_EQ(connector->State(), rp::kStateReady);  // an unanswered end of the job stops the renderer

  cancelled = false;
  ASSERT_EQ(connector->OpenDocument(quick, Out(), 72, 1), TRendererAnswer::Done);
  EXPECT_EQ(connector->RenderPage(1), TRendererAnswer::Done);
  EXPECT_EQ(Written(), QStringList{"1.jpg"});
}

// A quit, or the editor's going, ends the renderer by itself even in the middle of a page that
// would take minutes.
TEST_F(RendererTest, EndsOnQuitWhileAPageIsDrawn) {
  ASSERT_TRUE(WriteSlowPdf(Pdf()));
  for (const bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "closed");
    OwnRenderer own;
    ASSERT_NO_FATAL_FAILURE(StartOnOwnChannel(own));
    platform::MessageChannel& channel = *own.channel;
    auto message = [](std::uint32_t id, std::uint64_t code = 0, const QString& text = {}) {
      platform::Message m;
      m.Id = id;
      m.WParam = id == rp::kRenderPage ? code : 0;
      m.DataCode = id == rp::kCopyData ? code : 0;
      if (id == rp::kCopyData) m.Data = text.toUtf8() + '\0';
      return m;
    };
    for (const auto& [code, text] : {std::pair{rp::kPdfPath, Pdf()},
                                     {rp::kOutputFolder, Out()},
                                     {rp::kResolution, QStringLiteral("125")},
                                     {rp::kSmoothing, QStringLiteral("1")}})
      ASSERT_EQ(channel.Send(message(rp::kCopyData, code, text), 10s).Answer, 1);
    ASSERT_EQ(channel.Send(message(rp::kStartJob), 10s).Answer, 1);
    // The renderer is busy with the page when the editor stops waiting for it.
    EXPECT_EQ(channel.Send(message(rp::kRenderPage, 1), 300ms).Status, platform::MessageChannel::SendStatus::TimedOut);

    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(EndAndExpectGone(own, quit));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(Written().isEmpty());
  }
}

}  // namespace
