/*
 * Drives TPDFToImageConnector against the fixture's scripted renderer and checks what it delivers,
 * reading back the renderer's log through Messages(). Each line of that log names the message id,
 * whether it was sent and waited on or only posted, and its two parameters; text messages also
 * carry a code and a byte count. The tests start the renderer, open a document, ask for pages and
 * end the job, then compare the log in order. Scripts make the renderer report other states,
 * refuse, die or hang, so the tests can check that each of these gates or ends the job and that
 * the process is always reaped.
 */
#include "editor/import/pdf_to_image_connector.h"

#include "fake_renderer_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

class ConnectorTest : public FakeRendererTest {
 protected:
  // With no program given, the fixture's renderer path is used; the flag picks -S1 or -S2 on the
  // command line, as the missing-renderer test shows.
  std::unique_ptr<TPDFToImageConnector> Make(TConnectorTimeouts timeouts = {}, bool s = true, QString program = {}) {
    return std::make_unique<TPDFToImageConnector>("qvl", s, 0, 2, "", 100, program.isEmpty() ? FakePath() : program,
                                                  timeouts);
  }

  // The byte count is the UTF-8 size plus one for the closing nul, which the log shows as a
  // literal \0; for example, "125" gives cb=4.
  QString Text(int code, const QByteArray& utf8) const {
    return QStringLiteral("sent 74 w=0 l=0 code=%1 cb=%2 text=%3\\0")
        .arg(code)
        .arg(utf8.size() + 1)
        .arg(QString::fromUtf8(utf8));
  }

  // These are the four texts that OpenDocument(PdfPath(), OutputFolder(), 125, 1) sends, codes 6
  // to 9, followed by message 3235, which is sent and waited on.
  QStringList JobOpening() const {
    return {Text(6, PdfPath().toUtf8()), Text(7, OutputFolder().toUtf8()), Text(8, "125"), Text(9, "1"),
            "sent 3235 w=0 l=0"};
  }
};

// The whole conversation of one job, in order, each message by the delivery it needs.
TEST_F(ConnectorTest, ReadyRendererGetsTheJobInOrder) {
  // The pid is read while the connector still exists, so that Reaped can check after its
  // destruction that the process was collected.
  pid_t pid = 0;
  {
    auto connector = Make();
    connector->StartProcessor();
    EXPECT_EQ(connector->State(), 3);
    EXPECT_EQ(connector->ProcessorWindow(), 4242);
    connector->OpenDocument(PdfPath(), OutputFolder(), 125, 1);
    for (int page = 1; page <= 3; ++page) {
      connector->RenderPage(page);
      // A sent request returns only once the page is there.
      EXPECT_TRUE(QFile::exists(QDir(OutputFolder()).filePath(QStringLiteral("%1.jpg").arg(page))));
    }
    connector->EndJob();
    pid = FakePid();
  }
  EXPECT_TRUE(Reaped(pid));
  QStringList expected = JobOpening();
  // Each page request carries the page number in w; after the pages come a sent 3238 and a posted
  // 3246.
  expected << "sent 3236 w=1 l=0"
           << "sent 3236 w=2 l=0"
           << "sent 3236 w=3 l=0"
           << "sent 3238 w=0 l=0"
           << "posted 3246 w=0 l=0";
  EXPECT_EQ(Messages(), expected);
  // Switches go as separate arguments, without the quotes of the text form.
  EXPECT_TRUE(QRegularExpression("^-M\\d+ -S1 -P0 -Aqvl -D0 -F0 -E2 -G -Q100$").match(Arguments()).hasMatch())
      << Arguments().toStdString();
}

TEST_F(ConnectorTest, TextsEndInNulAndCountIt) {
  {
    auto connector = Make();
    connector->StartProcessor();
    // An empty path still sends its nul, giving cb=1; "/ä/b c" is 7 UTF-8 bytes because ä takes
    // two, so its cb is 8.
    connector->OpenDocument("", "/ä/b c", 0, 0);
  }
  const QStringList messages = Messages();
  ASSERT_GE(messages.size(), 4);
  EXPECT_EQ(messages.mid(0, 4), (QStringList{"sent 74 w=0 l=0 code=6 cb=1 text=\\0", Text(7, "/\xc3\xa4/b c"),
                                             Text(8, "0"), Text(9, "0")}));
}

// What the renderer reports decides what it gets: only "ready" with an id opens the way.
TEST_F(ConnectorTest, StateReportsGateTheDeliveries) {
  struct Case {
    const char* script;
    int stateAfterStart;
    int pagesDelivered;
    bool endAndQuit;
  };
  // If the renderer reports only 5, nothing is delivered and the state stays 5. If it drops to
  // state 0 while drawing page 2, page 3 and the end messages are withheld.
  const Case cases[] = {
      {"report=5,report=3", 3, 3, true},
      {"report=5", 5, 0, false},
      {"report=3,state0-on-page=2", 3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    NewFolder();
    Script(c.script);
    pid_t pid = 0;
    {
      auto connector = Make();
      connector->StartProcessor();
      EXPECT_EQ(connector->State(), c.stateAfterStart);
      connector->OpenDocument(PdfPath(), OutputFolder(), 125, 1);
      for (int page = 1; page <= 3; ++page) connector->RenderPage(page);
      connector->EndJob();
      pid = FakePid();
    }
    EXPECT_TRUE(Reaped(pid));
    QStringList expected;
    // The job opening appears only when the start left the state at 3.
    if (c.stateAfterStart == 3) expected = JobOpening();
    for (int page = 1; page <= c.pagesDelivered; ++page) expected << QStringLiteral("sent 3236 w=%1 l=0").arg(page);
    if (c.endAndQuit)
      expected << "sent 3238 w=0 l=0"
               << "posted 3246 w=0 l=0";
    EXPECT_EQ(Messages(), expected);
  }
}

// A posted request returns while the renderer is still busy with it; the page follows.
TEST_F(ConnectorTest, PostedPageRequestDoesNotWait) {
  // With this script, a posted page is not drawn until AllowPostedPage lets it through, so the
  // empty check below proves that RenderPage returned first.
  Script("gate-posted");
  auto connector = Make();
  connector->StartProcessor();
  connector->OpenDocument(PdfPath(), OutputFolder(), 125, 1);
  connector->RenderPage(1, true);
  EXPECT_TRUE(PicturesWritten().isEmpty());
  AllowPostedPage();
  // The loop polls events up to a deadline, so a page that never comes fails the test instead of
  // hanging it.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (PicturesWritten().isEmpty() && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(PicturesWritten(), QStringList{"1.jpg"});
  connector->EndJob();
  connector.reset();
  // mid(5) skips the five messages of the job opening.
  EXPECT_EQ(Messages().mid(5), (QStringList{"posted 3236 w=1 l=0", "sent 3238 w=0 l=0", "posted 3246 w=0 l=0"}));
}

// The text of a failed start is the command line: program path unquoted even with blanks,
// the two text values in quotes.
TEST_F(ConnectorTest, MissingRendererRaisesWithTheCommandLine) {
  const QString missing = QDir::temp().filePath("no such folder/DOVAzUrodoDuvidivov.dat");
  for (const bool s : {true, false}) {
    auto connector = Make({}, s, missing);
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(missing) + " -M\\d+ -S" + (s ? "1" : "2") +
                                   QRegularExpression::escape(" -P0 -A\"qvl\" -D0 -F0 -E2 -G\"\" -Q100") + "$")
                    .match(connector->BuildCommandLine())
                    .hasMatch())
        << connector->BuildCommandLine().toStdString();
    try {
      connector->StartProcessor();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      // The message is the fixed prefix with no space, followed directly by the whole command
      // line.
      EXPECT_EQ(QString::fromUtf8(e.what()), "Process can not be created:" + connector->BuildCommandLine());
    }
    // After a failed start the state is 0, and the later calls run outside the try, so they must
    // not throw.
    EXPECT_EQ(connector->State(), 0);
    connector->OpenDocument(PdfPath(), OutputFolder(), 125, 1);
    connector->RenderPage(1);
    connector->EndJob();
  }
}

// A renderer that ends or hangs ends the job instead of holding the editor: nothing more is
// delivered and the process is reaped.
TEST_F(ConnectorTest, DeadOrHungRendererEndsTheJob) {
  struct Case {
    const char* script;
    int pagesWritten;
  };
  const Case cases[] = {
      {"exit-at-start", 0},
      {"no-idle", 0},
      {"die-on-page=2", 1},
      {"hang-on-page=2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    NewFolder();
    Script(c.script);
    pid_t pid = 0;
    {
      // One-second timeouts let the hang cases, which sleep for an hour, end quickly.
      auto connector = Make({1s, 1s});
      connector->StartProcessor();
      connector->OpenDocument(PdfPath(), OutputFolder(), 125, 1);
      for (int page = 1; page <= 3; ++page) connector->RenderPage(page);
      EXPECT_EQ(connector->State(), 0);
      EXPECT_EQ(connector->ProcessorWindow(), 0);
      connector->EndJob();
      pid = FakePid();
    }
    EXPECT_TRUE(Reaped(pid));
    // A renderer that dies or hangs on page 2 leaves only page 1 written.
    EXPECT_EQ(PicturesWritten().size(), c.pagesWritten);
    for (const QString& message : Messages()) {
      EXPECT_NE(message, "sent 3236 w=3 l=0");
      EXPECT_FALSE(message.contains(" 3238 ") || message.contains(" 3246 ")) << message.toStdString();
    }
  }
}

}  // namespace
