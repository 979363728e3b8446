#include "common/dropped_files.h"
#include "common/file_dialogs.h"
#include "common/paths.h"
#include "common/run_in_app_folder.h"
#include "common/window_helpers.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void Touch(const std::string& path) { ASSERT_EQ(platform::WriteFileAtomically(path, "x"), ""); }

// Answers the next modal file dialog as a user would.
void AnswerNextDialog(const std::function<void(QFileDialog*)>& answer)
{
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(dialog);
  });
}

TEST(DroppedFilesTest, FilterAndExistence)
{
  ScopedTempDir dir;
  for (const char* f : {"doc.PDF", "doc", "doc.txt", "doc.p", "b.pdf"}) Touch(dir / f);
  std::filesystem::create_directories(dir / "folder.pdf");
  QMimeData drop;
  QList<QUrl> urls;
  for (const char* f : {"doc.PDF", "doc", "doc.txt", "doc.p", "folder.pdf", "gone.pdf", "b.pdf"})
    urls << QUrl::fromLocalFile(QString::fromStdString(dir / f));
  urls << QUrl("https://example.com/x.pdf");
  drop.setUrls(urls);

  std::vector<std::string> files{"stale"};
  common::GetDroppedFiles(files, &drop, ".pdf");
  EXPECT_EQ(files, (std::vector<std::string>{dir / "doc.PDF", dir / "b.pdf"}));
  common::GetDroppedFiles(files, &drop, ".txt;.p");
  EXPECT_EQ(files, (std::vector<std::string>{dir / "doc.txt", dir / "doc.p"}));
  common::GetDroppedFiles(files, &drop, "");
  EXPECT_EQ(files.size(), 5u);
  common::GetDroppedFiles(files, nullptr, "");
  EXPECT_TRUE(files.empty());
}

TEST(RunInAppFolderTest, OnlyAddressesAndDocumentsAreOpened)
{
  ScopedTempDir dir;
  Touch(dir / "notes.pdf");
  Touch(dir / "tool");
  ::chmod((dir / "tool").c_str(), 0755);
  Touch(dir / "start.desktop");
  Touch(dir / "setup.EXE");
  struct Case {
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"https://example.com/help?a=1&b=2", "https://example.com/help?a=1&b=2"},
      {"  HTTP://example.com/  ", "http://example.com/"},
      {"mailto:info@example.com", "mailto:info@example.com"},
      {dir / "notes.pdf", "file://" + dir / "notes.pdf"},
      {dir.Path(), "file://" + dir.Path()},
      {dir / "tool", ""},
      {dir / "start.desktop", ""},
      {dir / "setup.EXE", ""},
      {dir / "missing.pdf", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"", ""},
      {"http://", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(common::ResolveOpenTarget(c.file).toString().toStdString(), c.expected);
  }
  // A relative name counts from the program folder.
  const std::string exeName = common::ExtractFileName(common::GetAppExeName());
  EXPECT_TRUE(common::ResolveOpenTarget(exeName).isEmpty());  // the program itself is refused
  EXPECT_FALSE(common::RunInAppFolder(dir / "tool"));
}

TEST(FileDialogsTest, FilterConversion)
{
  EXPECT_EQ(common::ConvertFileFilter("PDF files|*.pdf|Pictures|*.jpg;*.png"),
            "PDF files (*.pdf);;Pictures (*.jpg *.png)");
  EXPECT_EQ(common::ConvertFileFilter("Audio (*.mp3)|*.mp3"), "Audio (*.mp3)");
  EXPECT_EQ(common::ConvertFileFilter("Images (*.png *.jpg)"), "Images (*.png *.jpg)");
  EXPECT_EQ(common::ConvertFileFilter(""), "");
}

TEST(FileDialogsTest, SelectOpenFileConfirmedAndCancelled)
{
  ScopedTempDir dir;
  Touch(dir / "a.pdf");
  std::string name = dir / "start.pdf";  // its folder is where the dialog opens
  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.Path());
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
    d->selectFile(QString::fromStdString(dir / "a.pdf"));
    static_cast<QDialog*>(d)->accept();  // public in QDialog, runs QFileDialog's own
  });
  EXPECT_TRUE(common::SelectOpenFile(name, ".pdf", "PDF files|*.pdf", true));
  EXPECT_EQ(name, dir / "a.pdf");  // one file with multi-select: no "|"

  AnswerNextDialog([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(common::SelectOpenFile(name, ".pdf", "PDF files|*.pdf", false));
  EXPECT_EQ(name, "");
}

TEST(FileDialogsTest, BrowseForFolder)
{
  ScopedTempDir dir;
  std::filesystem::create_directories(dir / "sub");
  std::string folder = dir / "does-not-exist";
  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Choose");
    EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.Path());  // the root, as folder was emptied
    d->reject();
  });
  EXPECT_FALSE(common::BrowseForFolder(nullptr, "Choose", dir.Path(), folder));
  EXPECT_EQ(folder, "");

  folder = dir / "sub";
  AnswerNextDialog([&](QFileDialog* d) {
    d->selectFile(QString::fromStdString(dir / "sub"));
    static_cast<QDialog*>(d)->accept();  // public in QDialog, runs QFileDialog's own
  });
  EXPECT_TRUE(common::BrowseForFolder(nullptr, "Choose", "", folder));
  EXPECT_EQ(folder, dir / "sub");
}

TEST(WindowHelpersTest, CenterOnScreen)
{
  QWidget form;
  form.resize(301, 201);
  common::CenterOnScreen(&form);
  const QRect screen = form.screen()->geometry();
  EXPECT_EQ(form.x(), screen.x() + (screen.width() - 301) / 2);
  EXPECT_EQ(form.y(), screen.y() + (screen.height() - 201) / 2);
}

}  // namespace
