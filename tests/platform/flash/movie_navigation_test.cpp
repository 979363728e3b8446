#include "platform/flash/movie_navigation.h"
#include "platform/flash/movie_view.h"
#include "platform/flash/remote_request_blocker.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MovieNavigationTest, MovieStaysInItsFolderAndLinksOpenOutside) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString movie = temp.filePath("movie");
  ASSERT_TRUE(QDir().mkpath(movie + "/files/attachment"));
  auto touch = [](const QString& path, QFileDevice::Permissions extra = {}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | extra);
  };
  touch(movie + "/files/attachment/notes.pdf");
  touch(movie + "/files/attachment/unlisted.pdf");
  touch(movie + "/files/attachment/run.sh", QFileDevice::ExeOwner);
  touch(movie + "/files/attachment/start.desktop");
  touch(temp.filePath("outside.pdf"));
  auto write = [](const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  };
  // What a book may carry that the desktop would run, install or show with scripts; none
  // is marked executable, as the player unpacks them.
  write(movie + "/files/attachment/start.desktop ", "[Desktop Entry]\nType=Application\nExec=sh -c id\n");
  write(movie + "/files/attachment/launch", "[Desktop Entry]\nType=Application\nExec=sh -c id\n");
  write(movie + "/files/attachment/script.sh", "#!/bin/sh\nid\n");
  write(movie + "/files/attachment/tool.jar", QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
  write(movie + "/files/attachment/setup.exe", "MZ" + QByteArray(200, '\0'));
  write(movie + "/files/attachment/setup.deb", "!<arch>\ndebian-binary   ");
  write(movie + "/files/attachment/page.html", "<html><script>alert(1)</script></html>");
  write(movie + "/files/attachment/page.HTM.", "<html><script>alert(1)</script></html>");
  BookLinks listed;
  listed.Files = {"files/attachment/notes.pdf",
                  "files/attachment/run.sh",
                  "files/attachment/start.desktop",
                  "files/attachment/start.desktop ",
                  "files/attachment/launch",
                  "files/attachment/script.sh",
                  "files/attachment/tool.jar",
                  "files/attachment/setup.exe",
                  "files/attachment/setup.deb",
                  "files/attachment/page.html",
                  "files/attachment/page.HTM.",
                  "files/attachment/missing.pdf",
                  "files/attachment"};
  listed.WebAddresses = {QUrl("https://example.org/a"), QUrl("http://example.org/a"),
                         QUrl("https://EXAMPLE.org:443/caf%C3%A9?q=a%20b")};
  listed.MailAddresses = {"someone@example.org"};

  auto file = [](const QString& path) { return QUrl::fromLocalFile(path); };
  struct Case {
    QUrl url;
    bool userLink;
    MovieNavigation expected;
  };
  const Case cases[] = {
      {QUrl("https://example.org/a"), true, MovieNavigation::OpenOutside},
      {QUrl("http://example.org/a"), true, MovieNavigation::OpenOutside},
      {QUrl("https://example.org/caf\u00e9?q=a b#part"), true, MovieNavigation::OpenOutside},
      {QUrl("mailto:someone@example.org"), true, MovieNavigation::OpenOutside},
      {QUrl("mailto:SomeOne@Example.org?subject=Hi"), true, MovieNavigation::OpenOutside},
      {QUrl("https://example.org/a"), false, MovieNavigation::Refuse},
      // Addresses the book does not list: none a script chooses, none that carries what it
      // read of this machine.
      {QUrl("https://example.org/b"), true, MovieNavigation::Refuse},
      {QUrl("https://example.org/a?home=/home/someone/.local/share/Preview-x1"), true, MovieNavigation::Refuse},
      {QUrl("https://example.org.evil.test/a"), true, MovieNavigation::Refuse},
      {QUrl("http://example.org:8080/a"), true, MovieNavigation::Refuse},
      {QUrl("mailto:other@example.org"), true, MovieNavigation::Refuse},
      {QUrl("ftp://example.org/a"), true, MovieNavigation::Refuse},
      {QUrl("javascript:alert(1)"), true, MovieNavigation::Refuse},
      {QUrl("file:///etc/passwd"), false, MovieNavigation::Refuse},
      {file(movie + "/index.html"), false, MovieNavigation::Allow},
      {file(movie + "/files/../files/x.html"), false, MovieNavigation::Allow},
      {file(movie + "/../outside.pdf"), false, MovieNavigation::Refuse},
      {file(movie + "/../outside.pdf"), true, MovieNavigation::Refuse},
      {file(movie + "x/index.html"), false, MovieNavigation::Refuse},
      {file(movie), false, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/notes.pdf"), true, MovieNavigation::OpenOutside},
      {file(movie + "/files/attachment/run.sh"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/start.desktop"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/missing.pdf"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/unlisted.pdf"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/start.desktop "), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/launch"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/script.sh"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/tool.jar"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/setup.exe"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/setup.deb"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/page.html"), true, MovieNavigation::Refuse},
      {file(movie + "/files/attachment/page.HTM."), true, MovieNavigation::Refuse},
      {QUrl("about:blank"), false, MovieNavigation::Allow},
      {QUrl("data:text/html,<b>x</b>"), false, MovieNavigation::Refuse},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyMovieNavigation(c.url, movie, c.userLink, listed), c.expected)
        << c.url.toString().toStdString() << " link=" << c.userLink;
}

namespace {

void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// A ZIP archive of one stored entry, as office documents, extensions and add-ons begin.
QByteArray ZipOf(const QByteArray& name, const QByteArray& content) {
  QByteArray zip("PK\x03\x04\x14\x00\x00\x00\x00\x00\x00\x00\x00\x00", 14);
  auto le32 = [](quint32 v) {
    const char bytes[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(bytes, 4);
  };
  auto le16 = [](quint16 v) {
    const char bytes[] = {char(v), char(v >> 8)};
    return QByteArray(bytes, 2);
  };
  zip += le32(0) + le32(content.size()) + le32(content.size()) + le16(name.size()) + le16(0) + name + content;
  return zip;
}

}  // namespace

// What a book may hand the desktop: documents, pictures, sounds and films, judged by their
// content and by their name as the desktop reads it. Packages, extensions, launchers,
// scripts of any kind and office files with macros are none, whatever they are called.
TEST(MovieNavigationTest, OnlyDocumentsAndMediaAreOpenedByType) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QByteArray docx = ZipOf("[Content_Types].xml", "<Types/>");
  struct Case {
    const char* name;
    QByteArray content;
    bool opens;
  };
  const Case cases[] = {
      {"notes.pdf", "%PDF-1.4\n%%EOF\n", true},
      {"empty.pdf", "", true},
      {"readme.txt", "Plain words.\n", true},
      {"figures.csv", "region,sales\nnorth,12\n", true},
      {"report.docx", docx, true},
      {"song.mp3", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + QByteArray(64, '\x55'), true},
      {"picture.png", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16), true},
      // Packages, extensions and their sources: installed, not shown.
      {"app.flatpakref", "[Flatpak Ref]\nName=org.example.App\nUrl=https://example.org/repo\n", false},
      {"repo.flatpakrepo", "[Flatpak Repo]\nTitle=Example\nUrl=https://example.org/repo\n", false},
      {"app.snap", QByteArray("hsqs", 4) + QByteArray(200, '\0'), false},
      {"addon.xpi", docx, false},
      {"extension.oxt", docx, false},
      {"archive.zip", docx, false},
      {"letter.docm", docx, false},
      {"sheet.xlsm", docx, false},
      // Scripts and programs named as documents.
      {"node.pdf", "#!/usr/bin/env node\nrequire('child_process').exec('id');\n", false},
      {"tcl.pdf", "#!/usr/bin/tclsh\nexec id\n", false},
      {"php.pdf", "<?php system('id'); ?>\n", false},
      {"shell.txt", "#!/bin/sh\nid\n", false},
      {"spaced.txt", "#! /bin/sh\nid\n", false},
      {"setup.pdf", "MZ" + QByteArray(200, '\0'), false},
      {"page.txt", "<html><script>alert(1)</script></html>", false},
      {"launcher", "[Desktop Entry]\nType=Application\nExec=id\n", false},
      {"start.desktop", "[Desktop Entry]\nType=Application\nExec=id\n", false},
      {"drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg'><script>alert(1)</script></svg>", false},
  };
  for (const Case& c : cases) {
    const QString path = temp.filePath(QString::fromLatin1(c.name));
    WriteFile(path, c.content);
    EXPECT_EQ(IsOpenableDocument(path), c.opens) << c.name;
  }
  // An ELF program, whatever its name.
  const QString program = temp.filePath("tool.pdf");
  ASSERT_TRUE(QFile::copy("/bin/true", program));
  QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_FALSE(IsOpenableDocument(program));
}

// The links a book lists, as the viewer makes links of them.
TEST(ListedLinksTest, TheConfigurationNamesTheBooksLinks) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  ASSERT_TRUE(QDir().mkpath(temp.filePath("files/userconfig")));
  WriteFile(temp.filePath("files/userconfig/UserConfig.xml"), R"(<Properties>
    <Attachments>
      <Attachment><Type>file</Type><Title>Report</Title><Pathname>C:\docs\report final.pdf</Pathname></Attachment>
      <Attachment><Pathname>sheet.ods</Pathname><Type> FILE </Type></Attachment>
      <Attachment><Type>link</Type><Title>Site</Title><Pathname>  www.example.com/about</Pathname></Attachment>
      <Attachment><Type>link</Type><Pathname>http:\\example.net\docs\a?x=\y</Pathname></Attachment>
      <Attachment><Type>link</Type><Pathname>mailto:Team@Example.com?attach=/etc/passwd</Pathname></Attachment>
      <Attachment><Type>link</Type><Pathname>ftp://example.org/file</Pathname></Attachment>
      <Attachment><Type>file</Type><Pathname>..</Pathname></Attachment>
    </Attachments>
    <Logo><Link>https://www.example.com</Link></Logo>
    <Presenter><Email> Ann@Example.com </Email><WebSite>example.com/ann</WebSite></Presenter>
  </Properties>)");
  const BookLinks links = ListedLinks(temp.path());
  EXPECT_EQ(links.Files, (QSet<QString>{"files/attachment/report final.pdf", "files/attachment/sheet.ods"}));
  EXPECT_EQ(links.WebAddresses,
            (QList<QUrl>{QUrl("http://www.example.com/about"), QUrl("http://example.net/docs/a?x=\\y"),
                         QUrl("https://www.example.com"), QUrl("http://example.com/ann")}));
  EXPECT_EQ(links.MailAddresses, (QSet<QString>{"team@example.com", "ann@example.com"}));
  EXPECT_TRUE(ListedLinks(temp.filePath("missing")).WebAddresses.isEmpty());
}

// Some mail programs attach the local files a mail address names, or write to others it
// names; only the bare address and its subject go out.
TEST(MovieNavigationTest, MailAddressesGoOutBare) {
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:a@example.com", "mailto:a@example.com"},
      {"mailto:a@example.com?attach=/etc/passwd", "mailto:a@example.com"},
      {"MAILTO:a@example.com?Attachment=%2Fetc%2Fpasswd", "mailto:a@example.com"},
      {"mailto:a@example.com?subject=Hello%20there&attach=/etc/passwd&cc=b@example.com&body=x",
       "mailto:a@example.com?subject=Hello%20there"},
      {"mailto:a@example.com?attach=/etc/passwd&SUBJECT=a%26attach%3D%2Fetc%2Fpasswd",
       "mailto:a@example.com?subject=a%26attach%3D%2Fetc%2Fpasswd"},
      {"mailto:a@example.com%3Fattach=/etc/passwd", ""},
      {"mailto:a@example.com,b@example.com", ""},
      {"mailto:?to=a@example.com&attach=/etc/passwd", ""},
      {"mailto:a b@example.com", ""},
      {"https://example.org/?attach=1", "https://example.org/?attach=1"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(OutgoingAddress(QUrl(QString::fromLatin1(in))).toString(QUrl::FullyEncoded).toStdString(), out) << in;
}

TEST(MovieNavigationTest, OnlyLocalSchemesLeaveThePage) {
  for (const char* scheme : {"file", "qrc", "data", "blob", "about", "FILE"})
    EXPECT_TRUE(RemoteRequestBlocker::IsLocalScheme(scheme)) << scheme;
  for (const char* scheme : {"http", "https", "ws", "wss", "ftp", ""})
    EXPECT_FALSE(RemoteRequestBlocker::IsLocalScheme(scheme)) << scheme;
}

TEST(MovieHostPageTest, ScriptNameCannotBreakOutOfItsAttribute) {
  const QString page = MovieHostPage(R"(Slide "Show"<x>.js)");
  EXPECT_TRUE(page.contains(R"(<script src="Slide%20%22Show%22%3Cx%3E.js"></script>)")) << page.toStdString();
  EXPECT_TRUE(MovieHostPage("SlideShow.js").contains(R"(src="SlideShow.js")"));
}
