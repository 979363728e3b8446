/*
 * Runs the hosted presenter viewer against real input and hostile book configurations. The fixture
 * builds a fresh three-page book for each Open, optionally swaps its configuration, loads it
 * through ViewerHarness and waits until the viewer reports ready or error. Tests then send keys or
 * touch events, or read the DOM, to check page turns and to check that text stays text. They also
 * check that links keep only allowed schemes and that no media address leaves the book's folder.
 * The standalone tests use a LocalHttpServer and the bundled links.js for the same path rules.
 */
#include "book_fixture.h"
#include "local_http_server.h"
#include "viewer_harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Shares one ViewerHarness across every Open in a test, while each Open replaces book_ with a new
// book. Loops can therefore reopen with a different configuration.
class PresenterInputTest : public ::testing::Test {
 protected:
  // An empty config keeps the book's own configuration. Waiting for error as well as ready lets
  // broken configurations load far enough for their message to be read.
  void Open(const QByteArray& config = {}) {
    book_ = std::make_unique<BookFixture>(ThreePageBook());
    if (!config.isEmpty()) book_->ReplaceConfig(config);
    ASSERT_TRUE(viewer_.LoadHosted(book_->folder(), "Presenter.js"));
    ASSERT_TRUE(
        viewer_.WaitFor("window.LeafcastViewer && LeafcastViewer.state && "
                        "(LeafcastViewer.state().ready || LeafcastViewer.state().error)"));
  }
  int Page() { return viewer_.Eval("LeafcastViewer.state().page").toInt(); }
  // Waits until the page turned (or stayed) and the book is at rest.
  int SettledPage() {
    // The WaitFor result is ignored. A book that never settles still returns its current page, and
    // the caller's page check then fails.
    viewer_.WaitFor("!LeafcastViewer.state().transitioning");
    return Page();
  }
  // The key name is pasted into a single-quoted script string, so only names without quotes fit.
  // The event bubbles from body so that document-level listeners hear it.
  void Key(const QString& key) {
    viewer_.Eval("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: '" + key +
                 "', bubbles: true, cancelable: true}))");
  }
  QString Eval(const QString& script) { return viewer_.Eval(script).toString(); }

  ViewerHarness viewer_;
  std::unique_ptr<BookFixture> book_;
};

// Pausing first keeps automatic play from turning pages between the steps.
TEST_F(PresenterInputTest, KeysMoveThroughTheBook) {
  Open();
  viewer_.Eval("LeafcastViewer.pause()");
  struct Step {
    const char* key;
    int page;
  };
  // Starting on page 1: two ArrowRight presses reach 3, and a third stays on 3 because nothing
  // wraps. Home goes to 1, and ArrowLeft there stays on 1. End goes to 3, PageUp to 2 and PageDown
  // back to 3.
  for (const Step& step : {Step{"ArrowRight", 2}, Step{"ArrowRight", 3}, Step{"ArrowRight", 3}, Step{"Home", 1},
                           Step{"ArrowLeft", 1}, Step{"End", 3}, Step{"PageUp", 2}, Step{"PageDown", 3}}) {
    Key(step.key);
    EXPECT_EQ(SettledPage(), step.page) << step.key;
  }
  // The space bar toggles play. The book is paused, so the first press plays and the second
  // pauses.
  Key(" ");
  EXPECT_TRUE(viewer_.Eval("LeafcastViewer.state().playing").toBool());
  Key(" ");
  EXPECT_FALSE(viewer_.Eval("LeafcastViewer.state().playing").toBool());
  // Buttons are real buttons with labels.
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('.lcv-bar button'))"
                 ".filter(function(b){return !b.getAttribute('aria-label');}).length"),
            "0");
  // Errors holds what the page reported while it ran, and it must stay empty.
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

TEST_F(PresenterInputTest, SwipesTurnPages) {
  Open();
  viewer_.Eval("LeafcastViewer.pause()");
  // A turn still running could absorb the swipe, so the book must be at rest first.
  ASSERT_TRUE(viewer_.WaitFor("!LeafcastViewer.state().transitioning"));
  // A quick swipe on the book, as a finger makes it.
  const QString swipe = R"(
    (function (dx) {
      var book = document.querySelector('.stf__block');
      var r = book.getBoundingClientRect();
      var x0 = r.left + r.width / 2, y = r.top + r.height / 2;
      function touch(x) { return new Touch({identifier: 1, target: book, clientX: x, clientY: y}); }
      var start = touch(x0), end = touch(x0 + dx);
      book.dispatchEvent(new TouchEvent('touchstart', {touches: [start], changedTouches: [start], bubbles: true, cancelable: true}));
      book.dispatchEvent(new TouchEvent('touchend', {touches: [], changedTouches: [end], bubbles: true, cancelable: true}));
    }))";
  // A swipe of 200 px to the left turns forward to page 2.
  viewer_.Eval(swipe + "(-200)");
  EXPECT_EQ(SettledPage(), 2);
  viewer_.Eval(swipe + "(-20)");  // too short to count
  EXPECT_EQ(SettledPage(), 2);
  // A swipe to the right turns back, so the threshold lies somewhere between 20 and 180 px.
  viewer_.Eval(swipe + "(180)");
  EXPECT_EQ(SettledPage(), 1);
}

// A hand-written configuration whose texts try to be markup and whose links try other schemes.
const char kHostileConfig[] = R"(<Properties>
  <Ppts><Ppt><Normal><SpecialEfficacy>1</SpecialEfficacy><TransitionTime>1</TransitionTime>
    <Imgpath>./files/normalpic/1.jpg</Imgpath><Title>&lt;img src=x onerror=alert(1)&gt;</Title>
    <Notes>a &amp;lt; b &amp; &lt;script&gt;alert(2)&lt;/script&gt;</Notes><Width>960</Width><Height>720</Height></Normal>
    <Thumb><Imgpath>./files/modepic/1.jpg</Imgpath><Width>180</Width><Height>135</Height></Thumb>
    <Sound><Path></Path><Time>3</Time></Sound></Ppt></Ppts>
  <Attachments>
    <Attachment><Type>link</Type><Title>Script</Title><Pathname>javascript:alert(3)</Pathname></Attachment>
    <Attachment><Type>link</Type><Title>Data</Title><Pathname>data:text/html,hi</Pathname></Attachment>
    <Attachment><Type>link</Type><Title>Mail</Title><Pathname>mailto:a@example.com</Pathname></Attachment>
    <Attachment><Type>link</Type><Title>Back</Title><Pathname>http:\\example.com\x</Pathname></Attachment>
    <Attachment><Type>file</Type><Title>Escape</Title><Pathname>../../etc/passwd</Pathname></Attachment>
  </Attachments>
  <Logo><LogoPath>./files/logo/logo.jpg</LogoPath><Link>javascript:alert(4)</Link><Width>200</Width><Height>60</Height></Logo>
  <BasicInfo><Theme>&lt;b&gt;Bold&lt;/b&gt;</Theme><ShowLogo>True</ShowLogo><ShowPresenter>True</ShowPresenter><ShowSlideList>True</ShowSlideList></BasicInfo>
  <Presenter><Name>&lt;i&gt;Ann&lt;/i&gt;</Name><Email>not an address</Email><WebSite>file:///etc/passwd</WebSite>
    <Info>x &amp;lt; y</Info><PhotoPath>/etc/passwd</PhotoPath></Presenter>
</Properties>)";

TEST_F(PresenterInputTest, ConfigurationTextIsNeverMarkupAndOnlyWebLinksAreFollowed) {
  // The XML parser decodes the entities once, so each text reaches the viewer looking like markup.
  // It must still be shown as text.
  Open(kHostileConfig);
  EXPECT_EQ(Eval("document.querySelector('.lcv-page-title').textContent"), "<img src=x onerror=alert(1)>");
  // "&amp;lt;" arrives from the XML as "&lt;", and the viewer shows it as "<", still as text, as
  // the expected string requires.
  EXPECT_EQ(Eval("document.querySelector('.lcv-notes').textContent"), "a < b & <script>alert(2)</script>");
  EXPECT_EQ(Eval("document.querySelector('.lcv-theme').textContent"), "<b>Bold</b>");
  EXPECT_EQ(Eval("document.querySelector('.lcv-presenter-name').textContent"), "<i>Ann</i>");
  EXPECT_EQ(Eval("document.querySelector('.lcv-presenter-info').textContent"), "x < y");
  // No element came from configuration text.
  EXPECT_EQ(Eval("document.querySelectorAll('.lcv-root b, .lcv-root i, .lcv-root script, "
                 ".lcv-page-title img, .lcv-slide-title img').length"),
            "0");
  // javascript: and data: links get no href (shown as "-"), and mailto: is kept. Backslashes in
  // "http:\\example.com\x" become slashes. The climbing file path keeps only its last name under
  // files/attachment.
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('.lcv-attachment-link'))"
                 ".map(function(a){return a.getAttribute('href') || '-';}).join(' ')"),
            "- - mailto:a@example.com http://example.com/x " + QUrl::fromLocalFile(book_->folder()).toString() +
                "/files/attachment/passwd");
  // A logo whose link uses the javascript scheme gets no href attribute at all.
  EXPECT_EQ(Eval("String(document.querySelector('.lcv-logo').getAttribute('href'))"), "null");
  // An email that is not an address and a file: web site produce no anchors.
  EXPECT_EQ(Eval("document.querySelectorAll('a.lcv-presenter-email, a.lcv-presenter-website').length"), "0");
  EXPECT_EQ(Eval("document.querySelectorAll('.lcv-photo').length"), "0");  // absolute paths are not read
  EXPECT_EQ(Eval("typeof window.alerted"), "undefined");
}

// Mail addresses, the presenter's and those of link attachments, go out bare: at most a
// subject stays, and fields that a mail program could act on ("attach", "cc", "body") never.
TEST_F(PresenterInputTest, MailAddressesGoOutBare) {
  // Holds the two configured values and the href each should produce; "-" means that no anchor is
  // made.
  struct Case {
    const char *email, *link, *emailHref, *linkHref;
  };
  // The third case traces like this: the XML turns "&amp;body=x" into "&body=x", which is dropped,
  // so only the subject stays. Several recipients, joined by a comma or a semicolon, produce no
  // link at all.
  const Case cases[] = {
      {"ann@example.com", "mailto:ann@example.com", "mailto:ann@example.com", "mailto:ann@example.com"},
      {"a@example.com?attach=/etc/passwd", "mailto:a@example.com?attach=/etc/passwd", "mailto:a@example.com",
       "mailto:a@example.com"},
      {"a@example.com?subject=Hi%20there&amp;body=x", "mailto:a@example.com?cc=b@example.com&amp;subject=Hi",
       "mailto:a@example.com?subject=Hi%20there", "mailto:a@example.com?subject=Hi"},
      {"a@example.com,b@example.com", "mailto:a@example.com;b@example.com", "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    // Each case starts from the hostile configuration and swaps in only the presenter's email and
    // the mailto attachment's path.
    QByteArray config = kHostileConfig;
    config.replace("<Email>not an address</Email>", QByteArray("<Email>") + c.email + "</Email>");
    config.replace("<Pathname>mailto:a@example.com</Pathname>", QByteArray("<Pathname>") + c.link + "</Pathname>");
    Open(config);
    EXPECT_EQ(Eval("(function (a) { return a ? a.getAttribute('href') : '-'; })"
                   "(document.querySelector('a.lcv-presenter-email'))"),
              c.emailHref);
    // The third attachment link is the one that came from the mailto attachment.
    EXPECT_EQ(Eval("document.querySelectorAll('.lcv-attachment-link')[2].getAttribute('href') || '-'"), c.linkHref);
  }
}

// Media paths that climb out of the book's folder, plainly or with dots written as escapes.
const char kClimbingConfig[] = R"(<Properties>
  <Ppts><Ppt><Normal><SpecialEfficacy>1</SpecialEfficacy><TransitionTime>1</TransitionTime>
    <Imgpath>./files/../../secret.jpg</Imgpath><Title>One</Title><Notes></Notes><Width>960</Width><Height>720</Height></Normal>
    <Thumb><Imgpath>files/%2e%2e/%2E%2E/thumb.jpg</Imgpath><Width>180</Width><Height>135</Height></Thumb>
    <Sound><Path>./files\..\..\sound.mp3</Path><Time>3</Time></Sound></Ppt>
  <Ppt><Normal><SpecialEfficacy>1</SpecialEfficacy><TransitionTime>1</TransitionTime>
    <Imgpath>./files/normalpic/%2e./x.jpg</Imgpath><Title>Two</Title><Notes></Notes><Width>960</Width><Height>720</Height></Normal>
    <Thumb><Imgpath>./files/modepic/2.jpg</Imgpath><Width>180</Width><Height>135</Height></Thumb>
    <Sound><Path></Path><Time>3</Time></Sound></Ppt></Ppts>
  <Attachments/>
  <Logo><LogoPath>..\logo.jpg</LogoPath><Link></Link><Width>200</Width><Height>60</Height></Logo>
  <BasicInfo><Theme>T</Theme><ShowLogo>True</ShowLogo><ShowPresenter>True</ShowPresenter><ShowSlideList>True</ShowSlideList></BasicInfo>
  <Presenter><Name>Ann</Name><Email></Email><WebSite></WebSite><Info></Info><PhotoPath>./files/%2E%2e/photo.jpg</PhotoPath></Presenter>
</Properties>)";

TEST_F(PresenterInputTest, MediaPathsNeverClimbOutOfTheBooksFolder) {
  Open(kClimbingConfig);
  // Playing brings the pages into view, and that is when their images are given addresses.
  viewer_.Eval("LeafcastViewer.play()");
  // Once the one plain path of the book shows (a thumbnail, given its address as it comes
  // into view), the others have been given theirs too.
  ASSERT_TRUE(
      viewer_.WaitFor("Array.from(document.querySelectorAll('img[src]')).some(function (e) {"
                      " return /modepic\\/2\\.jpg$/.test(e.src); })"));
  viewer_.WaitForFrames();
  // Every allowed address begins with the book folder's file URL followed by "files/".
  const QString inside = QUrl::fromLocalFile(book_->folder()).toString() + "/files/";
  // Refused paths get no src at all, so the filter should find no element pointing anywhere else.
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('img[src], audio[src]')).map(function (e) { return e.src; })"
                 ".filter(function (s) { return s.indexOf('" +
                 inside + "') !== 0; }).join(' ')"),
            "");
  EXPECT_EQ(Eval("document.querySelectorAll('.lcv-photo').length"), "0");
  // The one plain path of the book is still shown.
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('img[src]')).filter(function (e) {"
                 " return /modepic\\/2\\.jpg$/.test(e.src); }).length > 0"),
            "true");
}

TEST_F(PresenterInputTest, ProblemsAreShownNotThrown) {
  struct Case {
    QByteArray config;
    const char* message;
  };
  // Three cases: a book with no pages, XML cut off mid-element, and a document with the wrong root
  // element.
  const Case cases[] = {
      {"<Properties><Ppts/></Properties>", "This book has no pages."},
      {"<Properties><Ppts>", "This book cannot be opened."},
      {"<Other/>", "This book cannot be opened."},
  };
  for (const Case& c : cases) {
    Open(c.config);
    // The message must begin with the expected text; more text may follow it.
    EXPECT_TRUE(viewer_.WaitFor("document.querySelector('.lcv-message').textContent.indexOf('" +
                                QString::fromLatin1(c.message) + "') === 0"))
        << c.config.toStdString()
        << " shows: " << Eval("document.querySelector('.lcv-message').textContent").toStdString();
    // With no book to play, the play button stays disabled.
    EXPECT_TRUE(viewer_.Eval("document.querySelector('.lcv-play').disabled").toBool());
    EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
  }
}

// Paths the address parser reads as climbing although the text shows no "..": tabs and line
// ends inside a dot pair are dropped, "%2e" and "%2E" are dots, backslashes are slashes.
const char* const kHiddenClimbs[] = {
    "./files/.&#9;./.&#9;./secret.jpg",
    "files/.&#10;./.&#10;./secret.jpg",
    "./files/%2e%2e/%2e%2e/secret.jpg",
    "./files/%2E%2E/%2E%2E/secret.jpg",
    "./files/../../secret.jpg",
    "files\\%2e&#9;%2E\\.&#10;.\\secret.jpg",
    "./files/normalpic/.%2e/.%2E/..&#13;/secret.jpg",
    "files/modepic/%2e.&#9;/&#10;..&#9;/&#9;%2E%2e/secret.jpg",
};

// The eight hidden climbs are placed in order: page 1's picture, thumbnail and sound, then page
// 2's picture, thumbnail and sound, then the logo and the photo. Page 3 keeps plain paths. The XML
// parser turns "&#9;", "&#10;" and "&#13;" into tab, line feed and carriage return before the
// viewer reads them.
QByteArray HiddenClimbConfig() {
  const auto at = [](int i) { return QByteArray(kHiddenClimbs[i]); };
  return "<Properties><Ppts>"
         "<Ppt><Normal><SpecialEfficacy>1</SpecialEfficacy><TransitionTime>1</TransitionTime><Imgpath>" +
         at(0) +
         "</Imgpath><Title>One</Title><Notes></Notes><Width>960</Width><Height>720</Height></Normal>"
         "<Thumb><Imgpath>" +
         at(1) +
         "</Imgpath><Width>180</Width><Height>135</Height></Thumb>"
         "<Sound><Path>" +
         at(2) +
         "</Path><Time>3</Time></Sound></Ppt>"
         "<Ppt><Normal><SpecialEfficacy>1</SpecialEfficacy><TransitionTime>1</TransitionTime><Imgpath>" +
         at(3) +
         "</Imgpath><Title>Two</Title><Notes></Notes><Width>960</Width><Height>720</Height></Normal>"
         "<Thumb><Imgpath>" +
         at(4) +
         "</Imgpath><Width>180</Width><Height>135</Height></Thumb>"
         "<Sound><Path>" +
         at(5) +
         "</Path><Time>3</Time></Sound></Ppt>"
         "<Ppt><Normal><SpecialEfficacy>1</SpecialEfficacy><TransitionTime>1</TransitionTime>"
         "<Imgpath>./files/normalpic/3.jpg</Imgpath><Title>Three</Title><Notes></Notes><Width>960</Width>"
         "<Height>720</Height></Normal>"
         "<Thumb><Imgpath>./files/modepic/3.jpg</Imgpath><Width>180</Width><Height>135</Height></Thumb>"
         "<Sound><Path></Path><Time>3</Time></Sound></Ppt></Ppts><Attachments/>"
         "<Logo><LogoPath>" +
         at(6) +
         "</LogoPath><Link></Link><Width>200</Width><Height>60</Height></Logo>"
         "<BasicInfo><Theme>T</Theme><ShowLogo>True</ShowLogo><ShowPresenter>True</ShowPresenter>"
         "<ShowSlideList>True</ShowSlideList></BasicInfo>"
         "<Presenter><Name>Ann</Name><Email></Email><WebSite></WebSite><Info></Info><PhotoPath>" +
         at(7) + "</PhotoPath></Presenter></Properties>";
}

// Copies files only, recreating each file's parent folders below the target, so empty folders are
// not carried over.
void CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + file.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(file, target);
  }
}

// The book lies two folders down on a web server (or on disk), beside files it must never
// reach: no picture, thumbnail, sound, logo or photo address of the page leaves its folder,
// and nothing outside it is asked for. The one plain page still shows.
TEST(HiddenClimbs, NoMediaAddressLeavesTheBooksFolder) {
  BookFixture book(ThreePageBook());
  book.ReplaceConfig(HiddenClimbConfig());
  QTemporaryDir site;
  const QString folder = site.path() + "/shelf/book";
  // Placing the book two folders down lets the climbs, one or two levels up, reach the site root
  // and the shelf.
  CopyTree(book.folder(), folder);
  // Decoy files lie at the site root, in the shelf and in the book folder itself. The last one is
  // outside files/ but still inside the book folder.
  for (const QString& secret : {site.path() + "/secret.jpg", site.path() + "/shelf/secret.jpg", folder + "/secret.jpg"})
    QFile::copy(book.folder() + "/files/normalpic/3.jpg", secret);
  LocalHttpServer server(site.path());
  ASSERT_TRUE(server.listening());
  const QString html = QFileInfo(book.htmlPath()).fileName();
  // The same checks run once over HTTP and once from disk.
  for (const QUrl& url : {server.url("shelf/book/" + html), QUrl::fromLocalFile(folder + "/" + html)}) {
    SCOPED_TRACE(url.toString().toStdString());
    ViewerHarness viewer;
    ASSERT_TRUE(viewer.LoadUrl(url));
    ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"))
        << viewer.Errors().join("\n").toStdString();
    viewer.Eval("LeafcastViewer.play()");
    viewer.WaitForFrames();
    // The call is guarded, so a viewer without next() does not throw.
    viewer.Eval("LeafcastViewer.next && LeafcastViewer.next()");
    // The turn's pages have come, with whatever they asked for on their way.
    EXPECT_TRUE(
        viewer.WaitFor("Array.from(document.querySelectorAll('img[src]')).some(function (e) {"
                       " return /normalpic\\/3\\.jpg$/.test(e.src); })"));
    EXPECT_TRUE(viewer.WaitFor("!LeafcastViewer.state().transitioning"));
    viewer.WaitForFrames();
    // Every allowed address begins with the folder of the page's URL followed by "files/".
    const QString inside = url.adjusted(QUrl::RemoveFilename).toString() + "files/";
    // Both element addresses and every resource the page fetched are collected. Anything naming
    // secret, and any jpg, mp3 or wav outside files/, is listed, and the list must be empty.
    EXPECT_EQ(viewer
                  .Eval("Array.from(document.querySelectorAll('img[src], audio[src], source[src]'))"
                        ".map(function (e) { return e.src; }).concat("
                        "performance.getEntriesByType('resource').map(function (e) { return e.name; }))"
                        ".filter(function (s) { return /secret/.test(s) || (/\\.(jpg|mp3|wav)$/.test(s) && "
                        "s.indexOf('" +
                        inside + "') !== 0); }).join(' ')")
                  .toString()
                  .toStdString(),
              "");
    EXPECT_EQ(viewer.Eval("document.querySelectorAll('.lcv-photo').length").toInt(), 0);
    EXPECT_EQ(viewer
                  .Eval("Array.from(document.querySelectorAll('img[src]')).filter(function (e) {"
                        " return /normalpic\\/3\\.jpg$/.test(e.src); }).length > 0")
                  .toString(),
              "true");
  }
}

// The viewer's own judge of the paths of a book's pictures, logo, photo and attachments,
// links.js, loaded alone into a page (bundled as the viewer is, its exports in the global
// LeafcastLinks): what a web server may make of each path after every decoding it applies
// ("%2f" and "%5c" as separators, escapes escaped again, backslashes, control characters).
// Whatever would leave the book's folder gets no address; plain paths, and escapes that
// stay inside, keep theirs.
TEST(EscapedPaths, AreJudgedAfterEveryDecodingAServerMayApply) {
  QFile links(QStringLiteral(LEAFCAST_LINKS_ALONE_JS));
  ASSERT_TRUE(links.open(QIODevice::ReadOnly));
  ViewerHarness viewer;
  // links.js is run on a blank page, so only LeafcastLinks is under test and not the viewer's
  // page.
  ASSERT_TRUE(viewer.LoadUrl(QUrl(QStringLiteral("about:blank"))));
  viewer.Eval(QString::fromUtf8(links.readAll()));
  // No server is started for this test; the base only gives the page address that the hrefs are
  // built against.
  const QString base = QStringLiteral("http://127.0.0.1:8000/shelf/book/");
  struct Case {
    const char* path;
    const char* href;  // below the book's folder; null: refused
  };
  // "%252f" decodes to "%2f" and then to "/", so the path climbs and is refused. "%00" and "%0a"
  // are refused as control characters. "files%2fmodepic%2f2.jpg" stays inside after decoding, so
  // it keeps its address exactly as written.
  const Case media[] = {
      {"files%2f..%2f..%2fsecret/s1.jpg", nullptr},
      {"files%2F..%2F..%2Fsecret/s1.jpg", nullptr},
      {"files%5c..%5c..%5csecret/s1.jpg", nullptr},
      {"./files/logo/..%2f..%2f..%2fsecret.jpg", nullptr},
      {"files%252f..%252f..%252fsecret/s1.jpg", nullptr},
      {"files/%252e%252e/%252e%252e/secret.jpg", nullptr},
      {"files/%25252e%25252e%25252fsecret.jpg", nullptr},
      {"files\\%2e%2e%5c%2e%2e%5csecret.jpg", nullptr},
      {"files/normalpic/..%20%2f..%2fsecret.jpg", nullptr},
      {"files/logo/...%2fsecret.jpg", nullptr},
      {"%2fetc%2fpasswd", nullptr},
      {"%5c%5cserver%5cshare%5cphoto.jpg", nullptr},
      {"files/normalpic/1.jpg%00.png", nullptr},
      {"files/normalpic/1%0a.jpg", nullptr},
      {"./files/normalpic/1.jpg", "files/normalpic/1.jpg"},
      {"./files/logo/author.jpg", "files/logo/author.jpg"},
      {"files/normalpic/caf%C3%A9.jpg", "files/normalpic/caf%C3%A9.jpg"},
      {"files/normalpic/100%25.jpg", "files/normalpic/100%25.jpg"},
      {"files%2fmodepic%2f2.jpg", "files%2fmodepic%2f2.jpg"},
  };
  // The path as a script string, and the address it gets ("-" for none).
  const auto href = [&](const QString& call, const char* path) {
    const QString quoted =
        QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromUtf8(path)}).toJson(QJsonDocument::Compact));
    return viewer
        .Eval("(function (r) { return r === null ? '-' : r; })(" + QString(call).replace("PATH", quoted + "[0]") + ")")
        .toString()
        .toStdString();
  };
  // An accepted path comes out under the book's folder, in place of the page's "My%20Flash.html".
  for (const Case& c : media)
    EXPECT_EQ(href("LeafcastLinks.mediaHref(PATH, '" + base + "My%20Flash.html')", c.path),
              (c.href ? base + c.href : "-").toStdString())
        << c.path;
  // File attachments keep only their last name under files/attachment, percent-escaped again.
  // "plan 1.pdf" becomes "plan%201.pdf", and "report%202024.pdf" becomes "report%25202024.pdf", so
  // the name stays literal.
  const Case attachments[] = {
      {"..%2f..%2fsecret.pdf", nullptr},
      {"%2e%2e", nullptr},
      {"%252e%252e", nullptr},
      {"plan%5c..%5c..%5csecret.pdf", nullptr},
      {"C:\\docs\\plan 1.pdf", "files/attachment/plan%201.pdf"},
      {"report%202024.pdf", "files/attachment/report%25202024.pdf"},
  };
  for (const Case& c : attachments)
    EXPECT_EQ(href("LeafcastLinks.attachmentHref({type: 'file', path: PATH}, '" + base + "My%20Flash.html')", c.path),
              (c.href ? base + c.href : "-").toStdString())
        << c.path;
}

}  // namespace
