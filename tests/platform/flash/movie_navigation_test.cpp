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
  const QSet<QString> listed = {
      "files/attachment/notes.pdf",     "files/attachment/run.sh",    "files/attachment/start.desktop",
      "files/attachment/start.desktop ", "files/attachment/launch",    "files/attachment/script.sh",
      "files/attachment/tool.jar",      "files/attachment/setup.exe", "files/attachment/setup.deb",
      "files/attachment/page.html",     "files/attachment/page.HTM.", "files/attachment/missing.pdf",
      "files/attachment"};

  auto file = [](const QString& path) { return QUrl::fromLocalFile(path); };
  struct Case {
    QUrl url;
    bool userLink;
    MovieNavigation expected;
  };
  const Case cases[] = {
      {QUrl("https://example.org/a"), true, MovieNavigation::OpenOutside},
      {QUrl("http://example.org/a"), true, MovieNavigation::OpenOutside},
      {QUrl("mailto:someone@example.org"), true, MovieNavigation::OpenOutside},
      {QUrl("https://example.org/a"), false, MovieNavigation::Refuse},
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
  EXPECT_TRUE(page.contains(R"(<script src="Slide%20%22Show%22%3Cx%3E.js"></script>)"))
      << page.toStdString();
  EXPECT_TRUE(MovieHostPage("SlideShow.js").contains(R"(src="SlideShow.js")"));
}
