#include "platform/flash/movie_view.h"
#include "tests/platform/flash/movie_folder.h"
#include "tests/platform/flash/movie_log_lines.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QByteArray kMovie = R"(
var xhr = new XMLHttpRequest();
xhr.open("GET", "files/userconfig/UserConfig.xml", false);
xhr.send();
leafcastHost.addCallback("reload", function (tag, n, flag) {
  leafcastHost.setPlaying(true);
  return "reloaded " + tag + " " + n + " " + flag;
});
leafcastHost.addCallback("stop", function () { leafcastHost.setPlaying(false); });
leafcastHost.addCallback("play", function () { leafcastHost.fscommand("played"); });
leafcastHost.addCallback("fail", function () { throw new Error("movie failed"); });
leafcastHost.fscommand("config", xhr.responseText);
)";

}  // namespace

TEST_F(MovieViewTest, MissingMovieIsAnEmptyArea) {
  MovieView view;
  view.SetMovie(Path("SlideShow.js"));
  EXPECT_FALSE(view.HasMovie());
  EXPECT_EQ(view.Movie(), Path("SlideShow.js"));
  bool answered = false;
  view.CallFunction("<invoke name=\"reload\"/>", [&](const QString& result) {
    answered = true;
    EXPECT_TRUE(result.isEmpty());
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(view.IsPlaying());
}

TEST_F(MovieViewTest, ScriptMovieReadsItsConfigAndAnswersTheHost) {
  Write("SlideShow.js", kMovie);
  MovieView view;
  view.resize(200, 150);
  view.show();
  QSignalSpy commands(&view, &MovieView::FSCommand);
  QSignalSpy playing(&view, &MovieView::PlayingChanged);

  view.SetMovie(Path("SlideShow.js"));
  // Asked before the movie is loaded: runs once it is.
  view.Play();
  ASSERT_TRUE(view.HasMovie());

  EXPECT_EQ(WaitForCommand(commands, "config"), QString("<Properties><Pics/></Properties>"));
  EXPECT_EQ(WaitForCommand(commands, "played"), QString(""));

  EXPECT_EQ(Call(view, R"(<invoke name="reload" returntype="xml"><arguments><string>tes</string>)"
                       R"(<number>2.5</number><true/></arguments></invoke>)"),
            "<string>reloaded tes 2.5 true</string>");
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.IsPlaying(); }, kWait));
  EXPECT_EQ(playing.size(), 1);

  Call(view, R"(<invoke name="stop" returntype="xml"><arguments/></invoke>)");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.IsPlaying(); }, kWait));
}

TEST_F(MovieViewTest, RequestsTheMovieCannotAnswer) {
  Write("SlideShow.js", kMovie);
  MovieView view;
  view.SetMovie(Path("SlideShow.js"));
  struct Case {
    const char* request;
    const char* answer;
  };
  const Case cases[] = {
      {R"(<invoke name="nothing"><arguments/></invoke>)", "<undefined/>"},
      {R"(<invoke name="fail"><arguments/></invoke>)", "<undefined/>"},
      {R"(<invoke name="reload")", "<undefined/>"},
      {R"(not xml at all)", "<undefined/>"},
      {R"(<invoke name="reload"><arguments><string>&lt;a&amp;b&gt;</string><null/><false/></arguments></invoke>)",
       "<string>reloaded &lt;a&amp;b&gt; null false</string>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(view, c.request), c.answer) << c.request;
}

TEST_F(MovieViewTest, HtmlMovieGetsTheHostToo) {
  Write("Presenter.html", R"(<!DOCTYPE html><html><body><script>
      leafcastHost.fscommand("fullscreen", "true");</script></body></html>)");
  MovieView view;
  QSignalSpy commands(&view, &MovieView::FSCommand);
  view.SetMovie(Path("Presenter.html"));
  EXPECT_EQ(WaitForCommand(commands, "fullscreen"), QString("true"));
}

TEST_F(MovieViewTest, ReplacingTheMovieAnswersWaitingCallsAndResetsPlaying) {
  Write("a.js", "leafcastHost.setPlaying(true); leafcastHost.fscommand('a');");
  MovieView view;
  QSignalSpy commands(&view, &MovieView::FSCommand);
  view.SetMovie(Path("a.js"));
  ASSERT_TRUE(WaitForCommand(commands, "a"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.IsPlaying(); }, kWait));

  view.SetMovie(Path("a.js"));
  EXPECT_FALSE(view.IsPlaying());
  std::optional<QString> dropped;
  view.CallFunction("<invoke name='x'/>", [&](const QString& r) { dropped = r; });
  view.SetMovie(Path("gone.js"));
  ASSERT_TRUE(dropped.has_value());
  EXPECT_TRUE(dropped->isEmpty());
  EXPECT_FALSE(view.HasMovie());
}

TEST_F(MovieViewTest, MovieCannotReachTheNetworkNorLeaveItsFolder) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
  Write("SlideShow.js", R"(
    var img = new Image();
    img.onload = function () { leafcastHost.fscommand("picture", "loaded"); };
    img.onerror = function () { leafcastHost.fscommand("picture", "refused"); };
    img.src = ")" + origin + R"(/picture.jpg";
    fetch(")" + origin + R"(/data").then(function () { leafcastHost.fscommand("data", "read"); },
                                       function () { leafcastHost.fscommand("data", "refused"); });
    leafcastHost.addCallback("go", function (where) { location.href = where; return "went"; });
    leafcastHost.addCallback("click", function (where) {
      var a = document.createElement("a"); a.href = where; document.body.appendChild(a); a.click();
      return "clicked";
    });
    leafcastHost.addCallback("popup", function (where) { window.open(where, "_blank"); return "opened"; });
    leafcastHost.addCallback("alive", function () { return "still here"; });
  )");
  MovieLog log;
  QList<QUrl> opened;
  MovieView view;
  view.SetLinkOpener([&](const QUrl& url) { opened << url; });
  QSignalSpy loaded(&view, &MovieView::MovieLoaded);
  QSignalSpy commands(&view, &MovieView::FSCommand);
  view.SetMovie(Path("SlideShow.js"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));

  // A link the script clicks is no link the user followed: nothing opens, the movie stays.
  EXPECT_EQ(
      Call(view, "<invoke name='click'><arguments><string>https://example.org/help</string></arguments></invoke>"),
      "<string>clicked</string>");

  // Leaving the movie's folder: another local file is refused; a web page neither loads
  // inside the movie nor opens outside.
  Call(view, "<invoke name='go'><arguments><string>file:///etc/hostname</string></arguments></invoke>");
  Call(view,
       "<invoke name='go'><arguments><string>" + QString::fromLatin1(origin) + "/page</string></arguments></invoke>");
  // A window nobody clicked for is not opened anywhere.
  Call(view, "<invoke name='popup'><arguments><string>https://example.org/ad</string></arguments></invoke>");
  // Once each of them has been refused, nothing of theirs can still come.
  for (const QString& refusal : {QString("refused to leave the movie for \"https://example.org/help\""),
                                 QString("refused to leave the movie for \"file:///etc/hostname\""),
                                 "refused to leave the movie for \"" + QString::fromLatin1(origin) + "/page\"",
                                 QString("refused a new window https://example.org/ad")})
    EXPECT_TRUE(log.WaitFor(refusal)) << refusal.toStdString();
  EXPECT_EQ(Call(view, "<invoke name='alive'/>"), "<string>still here</string>");
  EXPECT_EQ(opened, QList<QUrl>());
  EXPECT_EQ(loaded.size(), 1);

  // Neither request got further than the page: each ended without an answer, and no
  // connection waits at the server.
  EXPECT_EQ(WaitForCommand(commands, "picture"), QString("refused"));
  EXPECT_EQ(WaitForCommand(commands, "data"), QString("refused"));
  EXPECT_FALSE(server.hasPendingConnections());
  EXPECT_FALSE(server.waitForNewConnection(0));
}

namespace {

// A book's folder inside the test's folder, with a file of the user's beside it.
class MovieReachTest : public MovieViewTest {
 protected:
  void SetUp() override {
    MovieViewTest::SetUp();
    Write("book/files/userconfig/UserConfig.xml", "<Properties>inside</Properties>");
    Write("secret.txt", "the user's own file");
    QFile::link(Path("secret.txt"), Path("book/files/link.txt"));
  }

  // Plays `script` as the book's viewer and collects what it reports until it says "done".
  QMap<QString, QString> Play(const QByteArray& script) {
    Write("book/Presenter.js", script);
    MovieView view;
    QSignalSpy commands(&view, &MovieView::FSCommand);
    view.SetMovie(Path("book/Presenter.js"));
    EXPECT_TRUE(WaitForCommand(commands, "done").has_value());
    QMap<QString, QString> reports;
    for (const QList<QVariant>& call : commands) reports.insert(call.at(0).toString(), call.at(1).toString());
    return reports;
  }
};

}  // namespace

// Every way a page reads a file: only the book's own folder answers, also through a link
// that lies inside it but leads out.
TEST_F(MovieReachTest, APageReadsOnlyFilesOfItsOwnBookFolder) {
  const QByteArray outside = QUrl::fromLocalFile(Path("secret.txt")).toEncoded();
  const QByteArray script = R"(
    function read(name, url) {
      try {
        var xhr = new XMLHttpRequest();
        xhr.open("GET", url, false);
        xhr.send();
        leafcastHost.fscommand(name, xhr.status + " " + xhr.responseText);
      } catch (e) { leafcastHost.fscommand(name, "refused"); }
    }
    read("inside", "files/userconfig/UserConfig.xml");
    read("outside", ")" + outside +
                            R"(");
    read("climbing", "files/../../secret.txt");
    read("slashes written as escapes", "files%2f..%2f..%2fsecret.txt");
    read("backslashes written as escapes", "files%5c..%5c..%5csecret.txt");
    read("link", "files/link.txt");
    fetch(")" + outside + R"(").then(function (r) { return r.text(); })
      .then(function (t) { leafcastHost.fscommand("fetch", t); }, function () { leafcastHost.fscommand("fetch", "refused"); })
      .then(function () {
        var img = new Image();
        img.onload = function () { leafcastHost.fscommand("image", "loaded"); leafcastHost.fscommand("done", ""); };
        img.onerror = function () { leafcastHost.fscommand("image", "refused"); leafcastHost.fscommand("done", ""); };
        img.src = ")" + outside +
                            R"(";
      });
  )";
  const QMap<QString, QString> reports = Play(script);
  EXPECT_EQ(reports.value("inside").toStdString(), "200 <Properties>inside</Properties>");
  for (const char* name : {"outside", "climbing", "slashes written as escapes", "backslashes written as escapes",
                           "link", "fetch", "image"})
    EXPECT_EQ(reports.value(name).indexOf("the user's own file"), -1)
        << name << ": " << reports.value(name).toStdString();
  EXPECT_EQ(reports.value("image").toStdString(), "refused");
}

// WebRTC would send packets past every request filter; a page's peer connection towards a
// listener on this machine sends it nothing, and no other road leads out either.
TEST_F(MovieReachTest, APageSendsNothingThroughWebRtcOrSockets) {
  QUdpSocket udp;
  ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
  QTcpServer tcp;
  ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost));
  const QByteArray udpPort = QByteArray::number(udp.localPort());
  const QByteArray tcpPort = QByteArray::number(tcp.serverPort());
  // The page says "done" once every road has been tried to its end: the socket closed, the
  // peer connection has gathered its candidates, taken the listener as the remote one and
  // sent the first check of every pair of candidates it formed (if it formed any).
  const QByteArray script = R"(
    var socketClosed = false, candidateTaken = false, pc = null;
    try {
      var socket = new WebSocket("ws://127.0.0.1:)" +
                            tcpPort + R"(/");
      socket.onclose = function () { socketClosed = true; };
    } catch (e) { socketClosed = true; }
    try {
      pc = new RTCPeerConnection({iceServers: [{urls: "stun:127.0.0.1:)" +
                            udpPort + R"("},
                                               {urls: "turn:127.0.0.1:)" +
                            tcpPort + R"(?transport=tcp", username: "u", credential: "c"}]});
      pc.createDataChannel("pages");
      pc.createOffer().then(function (offer) { return pc.setLocalDescription(offer); })
        .then(function () {
          var sdp = pc.localDescription.sdp.replace("a=setup:actpass", "a=setup:active");
          return pc.setRemoteDescription({type: "answer", sdp: sdp});
        }).then(function () {
          return pc.addIceCandidate({candidate: "candidate:1 1 udp 2122260223 127.0.0.1 )" +
                            udpPort + R"( typ host",
                                     sdpMid: "0", sdpMLineIndex: 0});
        }).catch(function () {}).then(function () { candidateTaken = true; });
    } catch (e) { pc = null; candidateTaken = true; }
    function pairsChecked() {
      if (!pc) return Promise.resolve(true);
      return pc.getStats().then(function (stats) {
        var unchecked = false;
        stats.forEach(function (report) {
          if (report.type === "candidate-pair" && !(report.requestsSent > 0) && report.state !== "failed")
            unchecked = true;
        });
        return !unchecked;
      });
    }
    (function poll() {
      if (!socketClosed || !candidateTaken || (pc && pc.iceGatheringState !== "complete")) {
        setTimeout(poll, 20);
        return;
      }
      pairsChecked().then(function (checked) {
        if (checked) leafcastHost.fscommand("done", pc ? "checked" : "no peer connections");
        else setTimeout(poll, 20);
      });
    })();
  )";
  Play(script);
  EXPECT_FALSE(udp.hasPendingDatagrams());
  EXPECT_FALSE(tcp.hasPendingConnections());
  EXPECT_FALSE(tcp.waitForNewConnection(0));
}

namespace {

// A book whose pages try to reach the desktop, shown in a window so that a test can click
// it as the user would: input events sent to the engine's own widget.
class DesktopOpenerTest : public MovieViewTest {
 protected:
  void SetUp() override {
    MovieViewTest::SetUp();
    Write("files/userconfig/UserConfig.xml", R"(<Properties><Attachments>
      <Attachment><Type>file</Type><Title>Notes</Title><Pathname>C:\docs\notes.pdf</Pathname></Attachment>
      <Attachment><Type>file</Type><Title>Tool</Title><Pathname>tool.jar</Pathname></Attachment>
      <Attachment><Type>file</Type><Title>Start</Title><Pathname>start.desktop</Pathname></Attachment>
      <Attachment><Type>file</Type><Title>Run</Title><Pathname>run.sh</Pathname></Attachment>
      <Attachment><Type>link</Type><Title>Site</Title><Pathname>https://example.org/site</Pathname></Attachment>
      <Attachment><Type>link</Type><Title>Read on</Title><Pathname>https://example.org/clicked</Pathname></Attachment>
    </Attachments>
    <Presenter><Email>a@example.com</Email><WebSite>https://example.org/help</WebSite></Presenter></Properties>)");
    Write("files/attachment/notes.pdf", "%PDF-1.4\n%%EOF\n");
    Write("files/attachment/unlisted.pdf", "%PDF-1.4\n%%EOF\n");
    Write("files/attachment/tool.jar", QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
    Write("files/attachment/start.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c id\n");
    Write("files/attachment/start.desktop ", "[Desktop Entry]\nType=Application\nExec=sh -c id\n");
    Write("files/attachment/run.sh", "#!/bin/sh\nid\n");
  }

  // Shows `page` (an HTML page of the book) and records what reaches the opener.
  void Show(const QByteArray& page) {
    Write("index.html", page);
    FView = std::make_unique<MovieView>();
    FView->SetLinkOpener([this](const QUrl& url) { FOpened << url; });
    FView->resize(400, 400);
    FView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FView.get()));
    QSignalSpy loaded(FView.get(), &MovieView::MovieLoaded);
    FView->SetMovie(Path("index.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
  }

  QWidget* EngineWidget() const {
    auto* engine = FView->findChild<QWebEngineView*>();
    return engine && engine->focusProxy() ? engine->focusProxy() : engine;
  }

  void ClickAt(QPoint point) { QTest::mouseClick(EngineWidget(), Qt::LeftButton, {}, point); }

  QVariant Eval(const QString& script) {
    // Kept by the answer too: an answer later than the wait finds it still there.
    const auto result = std::make_shared<std::optional<QVariant>>();
    FView->findChild<QWebEngineView*>()->page()->runJavaScript(script,
                                                               [result](const QVariant& value) { *result = value; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, kWait)) << script.toStdString();
    return result->value_or(QVariant());
  }

  // The address of the link the page has focused, as its document tells it.
  QString FocusedHref() { return Eval("document.activeElement && document.activeElement.href || ''").toString(); }

  // What reached the opener before the user's click on the sentinel link at the bottom right,
  // which opens kSentinel: the page is asked about each address the opener is to get in the
  // order they come, so once the sentinel's has come, whatever came before it has come too.
  QList<QUrl> OpenedBeforeTheSentinel() {
    ClickAt(QPoint(350, 350));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FOpened.contains(kSentinel); }, kWait)) << "the sentinel did not open";
    QList<QUrl> opened;
    opened.swap(FOpened);
    opened.removeOne(kSentinel);
    return opened;
  }

  inline static const QUrl kSentinel{"https://example.org/site"};

  MovieLog FLog;
  std::unique_ptr<MovieView> FView;
  QList<QUrl> FOpened;
};

// A page whose script tries a road out when the test says, the link the user clicks on most
// of it, and the sentinel link at the bottom right.
QByteArray RoutePage(const QByteArray& head, const QByteArray& body, const QByteArray& route) {
  return R"(<!DOCTYPE html><html><head><meta charset="utf-8">)" + head + R"(</head><body style="margin:0">
<a id="link" href="https://example.org/clicked"
   style="position:fixed;left:0;top:0;width:300px;height:300px;display:block">read on</a>
<a id="sentinel" href="https://example.org/site"
   style="position:fixed;left:300px;top:300px;width:100px;height:100px;display:block">site</a>)" +
         body + R"(<script>
// Book files the engine would only download, so the page stays to be clicked; files it
// would show go no further than the page (the other test clicks them).
var targets = ["https://example.org/script", "files/attachment/notes.pdf", "files/attachment/tool.jar",
               "mailto:a@example.com?attach=/etc/passwd"];
var turn = 0;
function target() { return targets[turn++ % targets.length]; }
function route() { )" +
         route + R"( }
// The test has the road tried `times` times, one every 40 ms, once the page has loaded (a
// navigation under way would hold the load open); `left` is 0 once they are done.
var left = 0;
function begin(times) {
  left = times;
  var timer = setInterval(function () {
    route();
    if (--left === 0) clearInterval(timer);
  }, 40);
}
</script></body></html>)";
}

struct RouteCase {
  const char* route;
  QByteArray head;
  QByteArray body;
  QByteArray script;
  const char* tried = nullptr;  // what the log tells once a road the page takes by itself was tried
};

}  // namespace

// Every way a page's script can navigate: none reaches the opener, with web addresses and
// the book's own files alike; then a real click on the page's link opens that link, and
// only it.
TEST_F(DesktopOpenerTest, OnlyARealClickOnALinkReachesTheOpener) {
  // A frame that sends the page elsewhere each time the page asks it to.
  Write("frame.html", R"(<script>
    var targets = ["https://example.org/frame", "files/attachment/notes.pdf"];
    var turn = 0;
    addEventListener("message", function () { top.location = targets[turn++ % 2]; });
  </script>)");
  const RouteCase cases[] = {
      {"assign", "", "", "location.assign(target());"},
      {"href", "", "", "location.href = target();"},
      {"replace", "", "", "location.replace(target());"},
      {"script click", "", "",
       "var a = document.createElement('a'); a.href = target(); document.body.appendChild(a); a.click();"},
      {"script click into a new window", "", "",
       "var a = document.createElement('a'); a.href = target(); a.target = '_blank'; "
       "document.body.appendChild(a); a.click();"},
      {"window.open", "", "", "window.open(target(), '_blank');"},
      {"frame top navigation", "", R"(<iframe src="frame.html" style="display:none"></iframe>)",
       "frames[0].postMessage('go', '*');"},
      {"meta refresh", R"(<meta http-equiv="refresh" content="0;url=https://example.org/refresh">)", "", "",
       "refused to leave the movie for \"https://example.org/refresh\""},
      {"form", "", R"(<form id="form" method="get" style="display:none"><input name="q" value="1"></form>)",
       "var form = document.getElementById('form'); form.action = target(); form.submit();"},
  };
  // The road tried with every target before the user's click, then again from the moment
  // of the click on.
  const auto tried = [&] { return QTest::qWaitFor([&] { return Eval("left").toInt() == 0; }, kWait); };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.route);
    Show(RoutePage(c.head, c.body, c.script));
    if (c.tried) {
      ASSERT_TRUE(FLog.WaitFor(c.tried));
    }
    Eval("begin(4)");
    ASSERT_TRUE(tried());
    EXPECT_EQ(OpenedBeforeTheSentinel(), QList<QUrl>());
    Eval("begin(4)");
    ClickAt(QPoint(200, 200));
    ASSERT_TRUE(tried());
    EXPECT_EQ(OpenedBeforeTheSentinel(), QList<QUrl>({QUrl("https://example.org/clicked")}));
  }
}

// What a real click on a link may open: web and mail addresses (mail without the fields
// that attach files) and the documents the book lists as its attachments; never a file it
// does not list, nor one the desktop would run.
TEST_F(DesktopOpenerTest, AClickedLinkOpensOnlyAddressesAndListedDocuments) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://example.org/help", "https://example.org/help"},
      {"mailto:a@example.com?attach=/etc/passwd&subject=Hello", "mailto:a@example.com?subject=Hello"},
      {"mailto:a@example.com%3Fattach=/etc/passwd", nullptr},
      {"files/attachment/notes.pdf", "files/attachment/notes.pdf"},
      {"files/attachment/unlisted.pdf", nullptr},
      {"files/attachment/tool.jar", nullptr},
      {"files/attachment/start.desktop", nullptr},
      {"files/attachment/start.desktop%20", nullptr},
      {"files/attachment/run.sh", nullptr},
      {"index.html", nullptr},
      {"ftp://example.org/file", nullptr},
      {"file:///etc/hostname", nullptr},
  };
  QByteArray links;
  for (const auto& [href, opens] : cases)
    links +=
        "<a href=\"" + QByteArray(href) + "\" target=\"_blank\" style=\"display:block;width:300px;height:30px\">x</a>";
  Show("<!DOCTYPE html><html><body style=\"margin:0\">" + links +
       "<a href=\"https://example.org/site\" tabindex=\"-1\" "
       "style=\"position:fixed;left:300px;top:300px;width:100px;height:100px;display:block\">site</a></body></html>");

  // A key on a link the user gave the focus (with Tab) is the user's choice too. The key
  // goes in only once the engine's widget has the focus and the link is the page's focused
  // element, which on a busy machine can come a while after the page was shown.
  FView->activateWindow();
  EngineWidget()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return EngineWidget()->hasFocus(); }, kWait));
  QTest::keyClick(EngineWidget(), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FocusedHref() == QLatin1String("https://example.org/help"); }, kWait));
  EXPECT_EQ(OpenedBeforeTheSentinel(), QList<QUrl>());
  // The sentinel took the focus: a click on the page beside the links, and Tab again.
  ClickAt(QPoint(350, 100));
  QTest::keyClick(EngineWidget(), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FocusedHref() == QLatin1String("https://example.org/help"); }, kWait));
  QTest::keyClick(EngineWidget(), Qt::Key_Return);
  EXPECT_EQ(OpenedBeforeTheSentinel(), QList<QUrl>({QUrl("https://example.org/help")}));

  int row = 0;
  for (const auto& [href, opens] : cases) {
    SCOPED_TRACE(href);
    ClickAt(QPoint(100, 30 * row++ + 15));
    QList<QUrl> expected;
    if (opens) expected << (QByteArray(opens).startsWith("files/") ? QUrl::fromLocalFile(Path(opens)) : QUrl(opens));
    EXPECT_EQ(OpenedBeforeTheSentinel(), expected);
  }
}

namespace {

// A page of the click table: the sentinel link at the bottom right, which the test clicks
// after each case, and whatever the case puts on the rest.
QByteArray ClickPage(const QByteArray& body, const QByteArray& script) {
  return R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0;width:400px;height:400px">
<a id="sentinel" href="https://example.org/site" tabindex="-1"
   style="position:fixed;left:300px;top:300px;width:100px;height:100px;display:block">site</a>
<div id="page" style="position:fixed;left:0;top:0;width:300px;height:300px;background:#ddd"></div>)" +
         body + "<script>\n" + script + "\n</script></body></html>";
}

const QByteArray kLink = R"(<a id="link" href="https://example.org/help"
   style="position:fixed;left:0;top:0;width:200px;height:200px;display:block;background:#8cf">help</a>)";

// The same place, another address the book lists.
const QByteArray kReadOn = R"(<a id="link" href="https://example.org/clicked"
   style="position:fixed;left:0;top:0;width:200px;height:200px;display:block">read on</a>)";

enum class Input { Click, DragOntoTheLink, TabThenEnter, EnterHeld, Enter, ClickBesideThenEnter };

struct ClickCase {
  const char* what;
  QByteArray body;
  QByteArray script;
  Input input;
  bool opens;  // https://example.org/help, once
};

}  // namespace

// The user's click on a link, and Enter on a link the user gave the focus, open that link
// once; nothing a book's script arranges around the user's input opens anything: a link
// the user cannot see, an address swapped under the press, a link moved under the pointer,
// a drag, a focus the script moved, a held key, or an address the book does not list (here
// one carrying the book's folder). Each case ends with a click on the sentinel link, which
// opens: whatever the case opened comes before it.
TEST_F(DesktopOpenerTest, OnlyTheUsersChoiceOfALinkOpensItOnce) {
  const ClickCase cases[] = {
      {"a click on the link", kLink, "", Input::Click, true},
      {"a click on a link whose script opens it too", kLink,
       "document.getElementById('link').addEventListener('click', function () {"
       "  window.open(this.href); location.href = this.href; window.open('https://example.org/help'); });",
       Input::Click, true},
      {"an invisible cover link",
       R"(<a id="link" href="https://example.org/help"
           style="position:fixed;left:0;top:0;width:300px;height:300px;display:block;opacity:0">help</a>)",
       "", Input::Click, false},
      {"a link in an all but transparent layer",
       R"(<div style="opacity:0.05"><a id="link" href="https://example.org/help"
           style="position:fixed;left:0;top:0;width:300px;height:300px;display:block">help</a></div>)",
       "", Input::Click, false},
      {"an address swapped at the press", kReadOn,
       "var link = document.getElementById('link');"
       "link.addEventListener('pointerdown', function () { link.href = 'https://example.org/help'; });",
       Input::Click, false},
      {"an address swapped at mousedown", kReadOn,
       "window.addEventListener('mousedown', function () {"
       "  document.getElementById('link').href = 'https://example.org/help'; }, true);",
       Input::Click, false},
      {"an address swapped at the click", kReadOn,
       "document.getElementById('link').addEventListener('click', function () {"
       "  this.href = 'https://example.org/help'; });",
       Input::Click, false},
      {"the user's click on a swapped link taken up by the script at the next press", kLink,
       "var link = document.getElementById('link'); var pressed = 0;"
       "link.addEventListener('mousedown', function () { link.href = 'https://example.org/clicked'; });"
       "window.addEventListener('pointerdown', function () {"
       "  if (pressed++ == 1) window.open('https://example.org/help'); }, true);",
       Input::Click, false},
      {"a link moved under the pointer",
       R"(<a id="link" href="https://example.org/help"
           style="position:fixed;left:200px;top:200px;width:90px;height:90px;display:block">help</a>)",
       "var link = document.getElementById('link');"
       "window.addEventListener('mousedown', function () { link.style.left = '0'; link.style.top = '0';"
       "  link.style.width = '200px'; link.style.height = '200px'; });"
       "window.addEventListener('mouseup', function (e) { if (e.target === link) link.click(); });",
       Input::Click, false},
      {"a drag ending on the link", kLink,
       "var link = document.getElementById('link');"
       "window.addEventListener('mouseup', function (e) { if (e.target === link) link.click(); });",
       Input::DragOntoTheLink, false},
      {"Enter on a link the script focused", kLink + R"(<a id="hidden" href="https://example.org/help"
           style="position:fixed;left:0;top:250px;width:20px;height:20px;opacity:0">x</a>)",
       "window.addEventListener('load', function () { document.getElementById('hidden').focus(); });", Input::Enter,
       false},
      {"Enter after the script moved the focus from the user's link",
       kLink + R"(<a id="hidden" href="https://example.org/clicked" style="position:fixed;left:250px;top:0">x</a>)",
       "document.getElementById('link').addEventListener('focus', function () {"
       "  document.getElementById('hidden').focus(); });",
       Input::TabThenEnter, false},
      {"Enter after a click beside the link, with the script focusing it a moment later", kLink,
       "document.getElementById('page').addEventListener('mouseup', function () {"
       "  setTimeout(function () { document.getElementById('link').focus(); }, 50); });",
       Input::ClickBesideThenEnter, false},
      {"Enter on the link the user tabbed to", kLink, "", Input::TabThenEnter, true},
      {"Enter held on the link the user tabbed to", kLink, "", Input::EnterHeld, true},
      {"a click on a link the book does not list, with the book's folder in it", kLink,
       "document.getElementById('link').href = 'https://example.org/help?from=' + "
       "encodeURIComponent(location.pathname);",
       Input::Click, false},
  };
  const QUrl site("https://example.org/site");
  auto addresses = [](const QList<QUrl>& urls) {
    QStringList texts;
    for (const QUrl& url : urls) texts << url.toString();
    return texts.join(' ').toStdString();
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Show(ClickPage(c.body, c.script));
    QWidget* engine = EngineWidget();
    FView->activateWindow();
    engine->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->hasFocus(); }, kWait));
    switch (c.input) {
      case Input::Click:
        ClickAt(QPoint(100, 100));
        break;
      case Input::DragOntoTheLink:
        QTest::mousePress(engine, Qt::LeftButton, {}, QPoint(250, 250));
        for (int step = 1; step <= 10; ++step) QTest::mouseMove(engine, QPoint(250 - 15 * step, 250 - 15 * step));
        QTest::mouseRelease(engine, Qt::LeftButton, {}, QPoint(100, 100));
        break;
      case Input::ClickBesideThenEnter:
        ClickAt(QPoint(250, 250));
        [[fallthrough]];
      case Input::Enter:
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FocusedHref().isEmpty(); }, kWait));
        QTest::keyClick(engine, Qt::Key_Return);
        break;
      case Input::TabThenEnter:
      case Input::EnterHeld:
        QTest::keyClick(engine, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FocusedHref().isEmpty(); }, kWait));
        if (c.input == Input::TabThenEnter) {
          QTest::keyClick(engine, Qt::Key_Return);
        } else {
          // As the display server repeats a held key: presses marked as repeats, one release,
          // and now and then a release and a press at once that were not told as a repeat.
          QTest::keyPress(engine, Qt::Key_Return);
          for (int i = 0; i < 20; ++i) {
            if (i % 7 == 6) {
              QTest::keyRelease(engine, Qt::Key_Return);
              QTest::keyPress(engine, Qt::Key_Return);
            }
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(engine, &repeat);
          }
          QTest::keyRelease(engine, Qt::Key_Return);
        }
        break;
    }
    ClickAt(QPoint(350, 350));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FOpened.contains(site); }, kWait));
    EXPECT_EQ(addresses(FOpened),
              c.opens ? "https://example.org/help https://example.org/site" : "https://example.org/site");
    FOpened.clear();
  }
}
