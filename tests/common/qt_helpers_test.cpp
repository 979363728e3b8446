/*
 * Tests the Qt-facing helpers: filtering dropped file URLs by extension, placing the main window
 * in a screen's work area and deciding which targets may be opened. It also covers converting
 * file-dialog filters and running the file and folder dialogs. The dialog tests cannot click, so
 * AnswerNextDialog queues a zero-delay timer. The timer runs once the modal dialog's own event
 * loop starts, finds the dialog as the active modal widget, and accepts or rejects it.
 */
#include "common/dropped_files.h"
#include "common/file_dialogs.h"
#include "common/paths.h"
#include "common/run_in_app_folder.h"
#include "common/window_helpers.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QApplication>
#include <QFileDialog>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <filesystem>

namespace {

// No parent folders are made, so callers pass paths in existing folders.
void Touch(const std::string& path) { ASSERT_EQ(platform::WriteFileAtomically(path, "x"), ""); }

// Answers the next modal file dialog as a user would.
void AnswerNextDialog(const std::function<void(QFileDialog*)>& answer) {
  // A zero-delay timer fires only when control reaches an event loop, here the one the modal
  // dialog opened by the next call runs.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // ASSERT inside the lambda ends only the lambda, not the test.
    ASSERT_NE(dialog, nullptr);
    answer(dialog);
  });
}

TEST(DroppedFilesTest, FilterAndExistence) {
  ScopedTempDir dir;
  // A folder named folder.pdf, a missing file and a web address are dropped as well, so that only
  // existing local files can pass.
  for (const char* f : {"doc.PDF", "doc", "doc.txt", "doc.p", "b.pdf"}) Touch(dir / f);
  std::filesystem::create_directories(dir / "folder.pdf");
  QMimeData drop;
  QList<QUrl> urls;
  for (const char* f : {"doc.PDF", "doc", "doc.txt", "doc.p", "folder.pdf", "gone.pdf", "b.pdf"})
    urls << QUrl::fromLocalFile(QString::fromStdString(dir / f));
  urls << QUrl("https://example.com/x.pdf");
  drop.setUrls(urls);

  // The output is replaced, not appended: "stale" disappears.
  std::vector<std::string> files{"stale"};
  // ".pdf" keeps doc.PDF and doc.p, but not doc, doc.txt, the folder, the missing file or the web
  // address; order follows the drop.
  common::GetDroppedFiles(files, &drop, ".pdf");
  EXPECT_EQ(files, (std::vector<std::string>{dir / "doc.PDF", dir / "doc.p", dir / "b.pdf"}));
  // Several extensions are separated by ";".
  common::GetDroppedFiles(files, &drop, ".txt;.p");
  EXPECT_EQ(files, (std::vector<std::string>{dir / "doc.txt", dir / "doc.p"}));
  // An empty filter keeps all five existing files, doc without extension included.
  common::GetDroppedFiles(files, &drop, "");
  EXPECT_EQ(files.size(), 5u);
  // Null mime data clears the list.
  common::GetDroppedFiles(files, nullptr, "");
  EXPECT_TRUE(files.empty());
}

// The import's filter ".pdf" takes every extension that occurs within it, in any case; the
// reader then tells a file that is no PDF.
TEST(DroppedFilesTest, PdfFilterTakesWhatOccursWithinIt) {
  struct Case {
    const char* name;
    bool taken;
  };
  // The extension, from the last dot, is taken when it occurs anywhere in the filter, case
  // ignored. ".pd", ".P" and a lone "." occur in ".pdf", while ".d", ".df" and ".pdfx" do not. A
  // name with no dot is never taken, and a trailing blank is ignored but a blank after the dot is
  // not.
  const Case cases[] = {
      {"doc.pdf", true}, {"doc.PDF", true}, {"doc.Pdf", true},    {"x.pd", true},   {"x.P", true},     {"x.d", false},
      {"x.df", false},   {"x.", true},      {"x.pdfx", false},    {"x.df.", true},  {"x.pfd", false},  {"x.dp", false},
      {"x.txt", false},  {"x", false},      {"x.pdf.txt", false}, {"x.pdf ", true}, {"x. pdf", false},
  };
  ScopedTempDir dir;
  for (const Case& c : cases) {
    Touch(dir / c.name);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir / c.name))});
    std::vector<std::string> files;
    common::GetDroppedFiles(files, &drop, ".pdf");
    EXPECT_EQ(files.size(), c.taken ? 1u : 0u) << '"' << c.name << '"';
  }
}

// A main window of 1100 x 717 (also its least size) on the screens users have: it lies in the
// work area with its frame, and a work area too small for it takes precedence over its size.
TEST(PlaceInWorkAreaTest, TheWindowAndItsFrameStayInsideTheWorkArea) {
  struct Case {
    const char* what;
    QRect area;
    QMargins frame;
    QRect geometry;
    QSize minimum;
  };
  // Passed both as the wanted size and the least size.
  const QSize size(1100, 717);
  // With room to spare the window is centred: (1920-1100)/2 = 410, (1080-717)/2 = 181. With a
  // frame, window plus frame (1102 x 743) is centred: y = (1080-743)/2 + 25 = 193. On 1366 x 724
  // with a title bar only 724-26 = 698 rows are left, so height and least height both shrink to
  // 698. On the second screen, 1024-4 = 1020 by 600-22 = 578, placed at 1920+2, 20.
  const Case cases[] = {
      {"room to spare", {0, 0, 1920, 1080}, {}, {410, 181, 1100, 717}, size},
      {"room to spare, framed", {0, 0, 1920, 1080}, {1, 25, 1, 1}, {410, 193, 1100, 717}, size},
      {"exactly the window's size", {0, 0, 1100, 717}, {}, {0, 0, 1100, 717}, size},
      {"1366 x 768, 44 px panel below", {0, 0, 1366, 724}, {}, {133, 3, 1100, 717}, size},
      {"the same with a title bar", {0, 0, 1366, 724}, {1, 25, 1, 1}, {133, 25, 1100, 698}, {1100, 698}},
      {"1366 x 768, panel above", {0, 44, 1366, 724}, {1, 25, 1, 1}, {133, 69, 1100, 698}, {1100, 698}},
      {"panel on the left", {48, 0, 1318, 768}, {}, {157, 25, 1100, 717}, size},
      {"a small screen", {0, 0, 1024, 600}, {}, {0, 0, 1024, 600}, {1024, 600}},
      {"a second screen to the right", {1920, 0, 1024, 600}, {2, 20, 2, 2}, {1922, 20, 1020, 578}, {1020, 578}},
  };
  for (const Case& c : cases) {
    const common::WindowPlace place = common::PlaceInWorkArea(c.area, c.frame, size, size);
    EXPECT_EQ(place.Geometry, c.geometry) << c.what;
    EXPECT_EQ(place.Minimum, c.minimum) << c.what;
    // Whatever the case, window plus frame must lie inside the work area.
    EXPECT_TRUE(c.area.contains(place.Geometry.marginsAdded(c.frame))) << c.what;
  }
}

TEST(RunInAppFolderTest, OnlyAddressesAndDocumentsAreOpened) {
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
  // Only web and mail addresses and existing documents and folders become URLs. Local paths get
  // the file scheme, the scheme's case is lowered and blanks around the text are trimmed. A file
  // with execute permission, a desktop entry and an ".EXE" file all give an empty URL. So do a
  // missing file, a typed file URL, a script address, empty text and an address with no host.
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
  // The program's own executable, named relative to the program folder, is refused.
  EXPECT_TRUE(common::ResolveOpenTarget(exeName).isEmpty());  // the program itself is refused
  // Running the executable file is refused too, with false.
  EXPECT_FALSE(common::RunInAppFolder(dir / "tool"));
}

TEST(FileDialogsTest, FilterConversion) {
  // Pipe-separated description and pattern pairs become "Description (patterns)" entries joined by
  // ";;", with the ";" between patterns turned into blanks. A description that already ends in its
  // patterns does not get them twice, and text with no pipe passes through.
  EXPECT_EQ(common::ConvertFileFilter("PDF files|*.pdf|Pictures|*.jpg;*.png"),
            "PDF files (*.pdf);;Pictures (*.jpg *.png)");
  EXPECT_EQ(common::ConvertFileFilter("Audio (*.mp3)|*.mp3"), "Audio (*.mp3)");
  EXPECT_EQ(common::ConvertFileFilter("Images (*.png *.jpg)"), "Images (*.png *.jpg)");
  EXPECT_EQ(common::ConvertFileFilter(""), "");
}

TEST(FileDialogsTest, SelectOpenFileConfirmedAndCancelled) {
  ScopedTempDir dir;
  Touch(dir / "a.pdf");
  // The name both sets the starting folder and receives the result.
  std::string name = dir / "start.pdf";  // its folder is where the dialog opens
  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.Path());
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
    d->selectFile(QString::fromStdString(dir / "a.pdf"));
    static_cast<QDialog*>(d)->accept();  // public in QDialog, runs QFileDialog's own
  });
  // The last argument allows several files, so the dialog must be in ExistingFiles mode.
  EXPECT_TRUE(common::SelectOpenFile(name, ".pdf", "PDF files|*.pdf", true));
  EXPECT_EQ(name, dir / "a.pdf");  // one file with multi-select: no "|"

  AnswerNextDialog([](QFileDialog* d) { d->reject(); });
  // Cancelling returns false and empties the name.
  EXPECT_FALSE(common::SelectOpenFile(name, ".pdf", "PDF files|*.pdf", false));
  EXPECT_EQ(name, "");
}

TEST(FileDialogsTest, BrowseForFolder) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir / "sub");
  std::string folder = dir / "does-not-exist";
  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Choose");
    EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.Path());  // the root, as folder was emptied
    d->reject();
  });
  // The missing start folder is dropped, so the dialog opens at the given root; cancelling returns
  // false and leaves folder empty.
  EXPECT_FALSE(common::BrowseForFolder(nullptr, "Choose", dir.Path(), folder));
  EXPECT_EQ(folder, "");

  folder = dir / "sub";
  AnswerNextDialog([&](QFileDialog* d) {
    d->selectFile(QString::fromStdString(dir / "sub"));
    static_cast<QDialog*>(d)->accept();  // public in QDialog, runs QFileDialog's own
  });
  // With no root given, accepting returns true and the chosen folder, without a trailing
  // separator.
  EXPECT_TRUE(common::BrowseForFolder(nullptr, "Choose", "", folder));
  EXPECT_EQ(folder, dir / "sub");
}

TEST(WindowHelpersTest, CenterOnScreen) {
  QWidget form;
  form.resize(301, 201);
  common::CenterOnScreen(&form);
  const QRect screen = form.screen()->geometry();
  // Integer division drops the odd pixel: on a 1920-wide screen at x 0, x = (1920-301)/2 = 809.
  EXPECT_EQ(form.x(), screen.x() + (screen.width() - 301) / 2);
  EXPECT_EQ(form.y(), screen.y() + (screen.height() - 201) / 2);
}

}  // namespace
