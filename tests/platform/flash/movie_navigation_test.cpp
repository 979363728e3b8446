#include "platform/flash/movie_navigation.h"
#include "platform/flash/movie_view.h"
#include "platform/flash/remote_request_blocker.h"

#include <QDir>
#include <QFile>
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
  touch(movie + "/files/attachment/run.sh", QFileDevice::ExeOwner);
  touch(movie + "/files/attachment/start.desktop");
  touch(temp.filePath("outside.pdf"));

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
      {QUrl("about:blank"), false, MovieNavigation::Allow},
      {QUrl("data:text/html,<b>x</b>"), false, MovieNavigation::Refuse},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyMovieNavigation(c.url, movie, c.userLink), c.expected)
        << c.url.toString().toStdString() << " link=" << c.userLink;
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
