#include "platform/flash/movie_view.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWait = 30000;

// A movie folder as the programs lay it out: the script beside files/userconfig.
class MovieViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FTemp.isValid());
    Write("files/userconfig/UserConfig.xml", "<Properties><Pics/></Properties>");
  }

  void Write(const QString& relative, const QByteArray& content) {
    const QString path = FTemp.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QString Path(const QString& relative) const { return FTemp.filePath(relative); }

  // Waits for the first FSCommand with the given command and returns its argument.
  static std::optional<QString> WaitForCommand(QSignalSpy& spy, const QString& command) {
    std::optional<QString> args;
    (void)QTest::qWaitFor(
        [&] {
          for (const QList<QVariant>& call : spy)
            if (call.at(0).toString() == command) {
              args = call.at(1).toString();
              return true;
            }
          return false;
        },
        kWait);
    return args;
  }

  static QString Call(MovieView& view, const QString& request) {
    std::optional<QString> answer;
    view.CallFunction(request, [&](const QString& result) { answer = result; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWait)) << request.toStdString();
    return answer.value_or("<no answer>");
  }

  QTemporaryDir FTemp;
};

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

} // namespace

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
  for (const Case& c : cases)
    EXPECT_EQ(Call(view, c.request), c.answer) << c.request;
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
    var img = new Image(); img.src = ")" + origin + R"(/picture.jpg";
    fetch(")" + origin + R"(/data").catch(function () {});
    leafcastHost.addCallback("go", function (where) { location.href = where; return "went"; });
    leafcastHost.addCallback("click", function (where) {
      var a = document.createElement("a"); a.href = where; document.body.appendChild(a); a.click();
      return "clicked";
    });
    leafcastHost.addCallback("popup", function (where) { window.open(where, "_blank"); return "opened"; });
    leafcastHost.addCallback("alive", function () { return "still here"; });
  )");
  QList<QUrl> opened;
  MovieView view;
  view.SetLinkOpener([&](const QUrl& url) { opened << url; });
  QSignalSpy loaded(&view, &MovieView::MovieLoaded);
  view.SetMovie(Path("SlideShow.js"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));

  // A followed link opens outside; the movie stays.
  EXPECT_EQ(Call(view, "<invoke name='click'><arguments><string>https://example.org/help</string></arguments></invoke>"),
            "<string>clicked</string>");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kWait));
  EXPECT_EQ(opened.value(0), QUrl("https://example.org/help"));

  // Leaving the movie's folder: another local file is refused; a web page opens outside
  // (as a link would), never inside the movie and never from here.
  Call(view, "<invoke name='go'><arguments><string>file:///etc/hostname</string></arguments></invoke>");
  Call(view, "<invoke name='go'><arguments><string>" + QString::fromLatin1(origin) +
                 "/page</string></arguments></invoke>");
  // A window nobody clicked for is not opened anywhere.
  Call(view, "<invoke name='popup'><arguments><string>https://example.org/ad</string></arguments></invoke>");
  QTest::qWait(500);
  EXPECT_EQ(Call(view, "<invoke name='alive'/>"), "<string>still here</string>");
  EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.org/help"), QUrl(QString::fromLatin1(origin) + "/page")}));
  EXPECT_EQ(loaded.size(), 1);

  EXPECT_FALSE(server.hasPendingConnections());
  EXPECT_FALSE(server.waitForNewConnection(200));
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
    for (const QList<QVariant>& call : commands)
      reports.insert(call.at(0).toString(), call.at(1).toString());
    return reports;
  }
};

} // namespace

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
    read("outside", ")" + outside + R"(");
    read("climbing", "files/../../secret.txt");
    read("link", "files/link.txt");
    fetch(")" + outside + R"(").then(function (r) { return r.text(); })
      .then(function (t) { leafcastHost.fscommand("fetch", t); }, function () { leafcastHost.fscommand("fetch", "refused"); })
      .then(function () {
        var img = new Image();
        img.onload = function () { leafcastHost.fscommand("image", "loaded"); leafcastHost.fscommand("done", ""); };
        img.onerror = function () { leafcastHost.fscommand("image", "refused"); leafcastHost.fscommand("done", ""); };
        img.src = ")" + outside + R"(";
      });
  )";
  const QMap<QString, QString> reports = Play(script);
  EXPECT_EQ(reports.value("inside").toStdString(), "200 <Properties>inside</Properties>");
  for (const char* name : {"outside", "climbing", "link", "fetch", "image"})
    EXPECT_EQ(reports.value(name).indexOf("the user's own file"), -1) << name << ": " << reports.value(name).toStdString();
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
  const QByteArray script = R"(
    var finished = false;
    function done(why) { if (!finished) { finished = true; leafcastHost.fscommand("done", why); } }
    try { new WebSocket("ws://127.0.0.1:)" + tcpPort + R"(/"); } catch (e) {}
    try {
      var pc = new RTCPeerConnection({iceServers: [{urls: "stun:127.0.0.1:)" + udpPort + R"("},
                                                   {urls: "turn:127.0.0.1:)" + tcpPort + R"(?transport=tcp", username: "u", credential: "c"}]});
      pc.createDataChannel("pages");
      pc.onicegatheringstatechange = function () { if (pc.iceGatheringState === "complete") done("gathered"); };
      pc.createOffer().then(function (offer) { return pc.setLocalDescription(offer); })
        .then(function () {
          var sdp = pc.localDescription.sdp.replace("a=setup:actpass", "a=setup:active");
          return pc.setRemoteDescription({type: "answer", sdp: sdp});
        }).then(function () {
          return pc.addIceCandidate({candidate: "candidate:1 1 udp 2122260223 127.0.0.1 )" + udpPort + R"( typ host",
                                     sdpMid: "0", sdpMLineIndex: 0});
        }).catch(function () {});
    } catch (e) { done("no peer connections"); }
    setTimeout(function () { done("waited"); }, 3000);
  )";
  Play(script);
  QTest::qWait(1500);  // connectivity checks towards the remote candidate follow the gathering
  EXPECT_FALSE(udp.hasPendingDatagrams());
  EXPECT_FALSE(tcp.hasPendingConnections());
}
