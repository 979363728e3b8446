// Whole EXE books, made by the editor's publishing code from the real player, run as their
// own programs (under the test display server when there is one) and watched through the
// player's test hook.
#include "editor/publish/exe_book.h"
#include "book_files.h"
#include "common/folder_tree.h"
#include "common/protocol/exe_config.h"
#include "editor/publish/zip_archive.h"
#include "platform/registry.h"
#include "platform/resources/appended_package.h"
#include "platform/resources/elf_section.h"
#include "platform/resources/icon_file.h"
#include "platform/resources/resource_module.h"
#include "platform/unique_fd.h"
#include "tests/player/window_close.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/viewer/book_fixture.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cerrno>
#include <chrono>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace player_test;
namespace fs = std::filesystem;

class ExeBookTest : public ::testing::Test {
 protected:
  ScopedTempDir FHome;
  std::string Shelf() const { return FHome / "shelf"; }
  std::string BookFile() const { return Shelf() + "/Atlas of Rivers.exe"; }
  // The folder the running player unpacks into (each player makes its own); a path that
  // does not exist when there is none.
  std::string PreviewDir() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FHome / "data/Corvale/Tessaly", ec))
      if (entry.path().filename().string().rfind("Preview-", 0) == 0) return entry.path().string();
    return FHome / "data/Corvale/Tessaly/Preview-none";
  }

  // As the editor publishes it: the book's folder (pictures, configuration and the real
  // viewer) with its "ExeConfig.xml", packed without a password, and a copy of the player
  // with the book's icon and the archive appended.
  void MakeBook(const protocol::ExeWindowSettings& window) {
    const BookFixture book(ThreePageBook());
    const QDir folder(book.folder());
    protocol::WriteExeConfig(folder.filePath("ExeConfig.xml"), window);
    std::vector<std::string> files;
    common::ListFiles(folder.filePath("files").toStdString(), files, "*.*", true);
    QStringList archived;
    for (const std::string& file : files) archived << QString::fromStdString(file);
    archived << folder.filePath("Presenter.js") << book.htmlPath() << folder.filePath("ExeConfig.xml");
    WriteZipArchive(folder.path(), archived, QString::fromStdString(FHome / "files.zip"), "");

    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(FHome / "red.ico"), "ico"));
    fs::create_directories(Shelf());
    BuildExeBook(LEAFCAST_PLAYER_EXE, QString::fromStdString(BookFile()), QString::fromStdString(FHome / "red.ico"),
                 QString::fromStdString(FHome / "files.zip"));
  }

  // The book's own per-user folders, inside the test's folder.
  QProcessEnvironment BookEnvironment() const {
    fs::create_directories(FHome / "runtime");
    fs::permissions(FHome / "runtime", fs::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LEAFCAST_REGISTRY_DIR");
    env.insert("HOME", QString::fromStdString(FHome.Path()));
    env.insert("XDG_DATA_HOME", QString::fromStdString(FHome / "data"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(FHome / "config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(FHome / "runtime"));
    env.insert("QT_QPA_PLATFORM", env.contains("DISPLAY") ? "xcb" : "offscreen");
    return env;
  }

  // A book of the player itself and `entries`, without the editor's steps.
  void MakeRawBook(const std::vector<ZipEntry>& entries) { MakeRawBook(MakeZip(FHome / "files.zip", entries)); }
  void MakeRawBook(const std::string& archive) {
    fs::create_directories(Shelf());
    WriteFile(BookFile(), AppendArchive(ReadFile(LEAFCAST_PLAYER_EXE), archive));
    fs::permissions(BookFile(), fs::perms::owner_all);
  }

  static std::vector<ZipEntry> Pages(int count) {
    std::vector<ZipEntry> pages;
    for (int i = 0; i < count; ++i) pages.push_back({"files/normalpic/" + std::to_string(i) + ".jpg", "page"});
    return pages;
  }
  // A book that takes a while to unpack, its viewer last.
  void MakeLongRawBook() {
    std::vector<ZipEntry> entries = Pages(60000);
    entries.push_back({"Presenter.js", "// the viewer, unpacked last"});
    MakeRawBook(entries);
  }

  // Starts the book and returns once `file` is there below its unpack folder (or after a
  // long while); false when it never came.
  bool StartUntil(QProcess& book, const std::string& file, int pollMilliseconds) {
    book.setProcessEnvironment(BookEnvironment());
    book.setProcessChannelMode(QProcess::ForwardedChannels);
    book.start(QString::fromStdString(BookFile()), {});
    if (!book.waitForStarted(60000)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!fs::exists(PreviewDir() + "/" + file) && std::chrono::steady_clock::now() < deadline)
      book.waitForFinished(pollMilliseconds);
    return fs::exists(PreviewDir() + "/" + file);
  }

  // Returns once the running book shows `windows` windows on the display server (false
  // when it did not within a long while, or ended).
  bool UntilShown(QProcess& book, int windows) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (book.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
      if (ShownWindowsOf(book.processId()) >= windows) return true;
      book.waitForFinished(20);
    }
    return false;
  }

  // Runs the book to its end; one object per report of the hook.
  std::vector<QJsonObject> Run() {
    QProcessEnvironment env = BookEnvironment();
    env.insert("LEAFCAST_PLAYER_PROBE", QString::fromStdString(FHome / "probe.jsonl"));
    QProcess book;
    book.setProcessEnvironment(env);
    book.setProcessChannelMode(QProcess::ForwardedChannels);
    book.start(QString::fromStdString(BookFile()), {});
    EXPECT_TRUE(book.waitForFinished(120000));
    EXPECT_EQ(book.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(book.exitCode(), 0);

    std::vector<QJsonObject> reports;
    if (!fs::exists(FHome / "probe.jsonl")) return reports;
    std::ifstream in(FHome / "probe.jsonl");
    for (std::string line; std::getline(in, line);)
      reports.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    return reports;
  }
};

TEST_F(ExeBookTest, PlaysItsPagesInTheWindowOfItsConfigurationAndSwitchesFullScreen) {
  const std::string caption = "Atlas of Rivers – Flüsse";
  MakeBook({QString::fromStdString(caption), 1, "640", "480"});
  const std::vector<QJsonObject> reports = Run();
  ASSERT_EQ(reports.size(), 3u);

  const QJsonObject& opened = reports[0];
  EXPECT_EQ(opened["startError"].toString(), "");
  EXPECT_EQ(opened["title"].toString().toStdString(), caption);
  EXPECT_EQ(opened["applicationName"].toString().toStdString(), caption);
  EXPECT_EQ(opened["width"].toInt(), 640);
  EXPECT_EQ(opened["height"].toInt(), 480);
  EXPECT_FALSE(opened["maximized"].toBool());
  EXPECT_FALSE(opened["fullScreen"].toBool());
  // The player's own folder in the data folder, gone with the player.
  const fs::path movie = opened["movie"].toString().toStdString();
  EXPECT_EQ(movie.filename(), "Presenter.js");
  EXPECT_EQ(movie.parent_path().parent_path(), fs::path(FHome / "data/Corvale/Tessaly"));
  EXPECT_EQ(movie.parent_path().filename().string().rfind("Preview-", 0), 0u) << movie;
  EXPECT_FALSE(fs::exists(movie.parent_path()));
  EXPECT_TRUE(opened["playing"].toBool()) << "the viewer did not start the book's pages";
  EXPECT_TRUE(opened["previewDirExists"].toBool());
  EXPECT_EQ(opened["iconPixel"].toString(), QColor(Qt::red).name(QColor::HexArgb));

  const QJsonObject& full = reports[1];
  EXPECT_TRUE(full["fullScreen"].toBool());
  EXPECT_EQ(full["width"].toInt(), full["screenWidth"].toInt());
  EXPECT_EQ(full["height"].toInt(), full["screenHeight"].toInt());
  EXPECT_FALSE(reports[2]["fullScreen"].toBool());
  EXPECT_TRUE(reports[2]["maximized"].toBool());

  // Nothing of the book stays behind; the settings were written on the way out.
  EXPECT_FALSE(fs::exists(PreviewDir()));
  for (const std::string& name : TreeBelow(FHome.Path())) EXPECT_EQ(name.find(".KVR"), std::string::npos) << name;
  platform::Registry store(FHome / "config/leafcast/registry");
  ASSERT_TRUE(store.OpenKeyReadOnly("Software\\Corvale\\Tessaly\\Setting"));
  EXPECT_EQ(store.GetValueNames().size(), 13u);
  EXPECT_EQ(store.ReadString("PExeIconPath"), Shelf() + "/Default.ico");
}

// A book whose archive ends in a 64-bit end record behind a saturated classic one, as
// writers make it whose archives may grow past the classic fields, plays.
TEST_F(ExeBookTest, ABookWithASaturatedClassicEndRecordPlays) {
  MakeBook({"Atlas", 1, "640", "480"});
  FileRange archive{};
  ASSERT_EQ(LocateAppendedArchive(BookFile(), archive), 0);
  const std::string book = ReadFile(BookFile());
  WriteFile(BookFile(),
            AppendArchive(book.substr(0, archive.offset), WithSaturatedEnd(book.substr(archive.offset, archive.size))));
  const std::vector<QJsonObject> reports = Run();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0]["startError"].toString().toStdString(), "");
  EXPECT_TRUE(reports[0]["playing"].toBool()) << "the viewer did not start the book's pages";
}

TEST_F(ExeBookTest, OpensMaximizedOrFullScreenWhenTheBookSaysSo) {
  for (const auto& [mode, maximized, fullScreen] : {std::tuple{0, true, false}, std::tuple{2, false, true}}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    fs::remove_all(Shelf());
    fs::remove(FHome / "probe.jsonl");
    MakeBook({"Atlas", mode, "", ""});
    const std::vector<QJsonObject> reports = Run();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0]["maximized"].toBool(), maximized);
    EXPECT_EQ(reports[0]["fullScreen"].toBool(), fullScreen);
  }
}

TEST_F(ExeBookTest, ABookAskedToEndClosesAndRemovesItsFiles) {
  MakeBook({"Atlas", 1, "640", "480"});
  QProcess book;
  ASSERT_TRUE(StartUntil(book, "Presenter.js", 100));
  ASSERT_TRUE(UntilShown(book, 1)) << "the window did not come up";
  ASSERT_EQ(book.state(), QProcess::Running);

  book.terminate();
  ASSERT_TRUE(book.waitForFinished(60000));
  EXPECT_EQ(book.exitStatus(), QProcess::NormalExit);
  EXPECT_FALSE(fs::exists(PreviewDir()));
}

// Ended while it is still unpacking a large book, the player stops at once and leaves
// nothing of the book behind.
TEST_F(ExeBookTest, ABookEndedWhileUnpackingLeavesNothing) {
  MakeLongRawBook();

  QProcess book;
  ASSERT_TRUE(StartUntil(book, "files/normalpic/100.jpg", 5));
  book.terminate();
  const bool midway = !fs::exists(PreviewDir() + "/Presenter.js");
  ASSERT_TRUE(book.waitForFinished(60000));
  EXPECT_TRUE(midway) << "the book was unpacked before the player was asked to end";
  EXPECT_EQ(book.exitStatus(), QProcess::NormalExit);
  EXPECT_FALSE(fs::exists(PreviewDir()));
  for (const std::string& name : TreeBelow(FHome.Path())) EXPECT_EQ(name.find(".KVR"), std::string::npos) << name;
}

// Killed while it unpacks (as by a power loss), the player leaves no copy of the book's
// archive anywhere; the next start removes the folder it left.
TEST_F(ExeBookTest, APlayerKilledWhileUnpackingLeavesNoCopyOfItsArchive) {
  MakeLongRawBook();
  QProcess book;
  ASSERT_TRUE(StartUntil(book, "files/normalpic/100.jpg", 5));
  const std::string killedFolder = PreviewDir();
  book.kill();
  ASSERT_TRUE(book.waitForFinished(60000));
  EXPECT_EQ(book.exitStatus(), QProcess::CrashExit);
  for (const std::string& name : TreeBelow(FHome / "data")) EXPECT_EQ(name.find(".KVR"), std::string::npos) << name;

  MakeRawBook({{"Presenter.js", "// the viewer"}});
  const std::vector<QJsonObject> reports = Run();
  ASSERT_FALSE(reports.empty());
  EXPECT_FALSE(fs::exists(killedFolder));
  for (const std::string& name : TreeBelow(FHome.Path())) EXPECT_EQ(name.find(".KVR"), std::string::npos) << name;
}

// A book followed by thousands of copies of its end record held the player for minutes
// inside the reading of its archive, deaf to a request to end: it is refused at once, and
// a request to end made while it starts is obeyed.
TEST_F(ExeBookTest, ABookEndingInManyEndRecordsIsRefusedAndTheEndIsObeyed) {
  std::string archive = MakeZip(FHome / "files.zip", Pages(20000));
  const std::string end = archive.substr(archive.size() - 22);
  for (int i = 0; i < 2900; ++i) archive += end;
  MakeRawBook(archive);

  const std::vector<QJsonObject> reports = Run();
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports[0]["startError"].toString().indexOf("more than one end record"), -1)
      << reports[0]["startError"].toString().toStdString();

  QProcess book;
  ASSERT_TRUE(StartUntil(book, "", 5));  // its own folder is there: it reads the book now
  book.terminate();
  ASSERT_TRUE(book.waitForFinished(60000)) << "the player does not obey the request to end";
  EXPECT_EQ(book.exitStatus(), QProcess::NormalExit);
  EXPECT_FALSE(fs::exists(PreviewDir()));
}

// A book that cannot be played says so in a message; asked to end while the message is
// open, the player still ends and removes what it made.
TEST_F(ExeBookTest, ABookAskedToEndWhileItsMessageIsOpenEnds) {
  MakeRawBook({{"files/1.jpg", "a page but no viewer"}});
  QProcess book;
  ASSERT_TRUE(StartUntil(book, "files/1.jpg", 50));
  ASSERT_TRUE(UntilShown(book, 2)) << "the window and its message did not come up";
  ASSERT_EQ(book.state(), QProcess::Running);
  book.terminate();
  ASSERT_TRUE(book.waitForFinished(30000)) << "the player waits on its message";
  EXPECT_EQ(book.exitStatus(), QProcess::NormalExit);
  EXPECT_FALSE(fs::exists(PreviewDir()));
}

// The player as the program folder holds it is what every EXE book copies: no debug
// information, and a resource table that a book's icon still replaces.
TEST_F(ExeBookTest, TheInstalledPlayerCarriesNoDebugInformationAndTakesANewIcon) {
  {
    const platform::UniqueFd player(::open(LEAFCAST_PLAYER_EXE, O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(player.Valid());
    FileRange section{};
    for (const char* name : {".debug_info", ".debug_abbrev", ".debug_line", ".debug_line_str", ".debug_str",
                             ".debug_aranges", ".debug_ranges", ".debug_rnglists", ".debug_loc", ".debug_loclists",
                             ".debug_frame", ".debug_types", ".debug_macro", ".zdebug_info"})
      EXPECT_EQ(FindElfSection(player.Get(), name, section), ENOEXEC) << name;
    EXPECT_EQ(FindElfSection(player.Get(), kResourceSectionName, section), 0);
  }
  EXPECT_LT(fs::file_size(LEAFCAST_PLAYER_EXE), 8u << 20);

  MakeBook({"Atlas", 0, "", ""});
  ResourceModule book;
  ASSERT_EQ(book.Load(BookFile()), 0);
  const auto group = book.Find(ResourceName::Number(kRtGroupIcon), ResourceName::Text(kMainIconName));
  ASSERT_TRUE(group.has_value());
  const auto image = book.Find(ResourceName::Number(kRtIcon), ResourceName::Number(1));
  ASSERT_TRUE(image.has_value());
  std::span<const std::uint8_t> bytes;
  ASSERT_EQ(book.Data(*image, bytes), 0);
  const std::string icon = ReadFile(FHome / "red.ico");
  const std::vector<std::uint8_t> iconBytes(icon.begin(), icon.end());
  const auto file = ReadIconFile(iconBytes);
  ASSERT_TRUE(file.has_value());
  const std::span<const std::uint8_t> expected = IconImage(iconBytes, file->entries.at(0));
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end())) << "the book's own icon";
}

// A book that asks for dialogs without end, or takes memory without end, holds neither the
// player nor its window: the user's close through the display server ends the player, which
// removes its files.
TEST_F(ExeBookTest, ABookThatHoldsOnIsStillClosedByTheUser) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the window is closed through a display server, and none runs";
  struct Case {
    const char* what;
    std::string viewer;
    QString logged;  // once the book holds on
  };
  const Case cases[] = {
      {"dialogs",
       "setTimeout(function () { for (;;) { alert('You cannot leave'); confirm('Stay?'); prompt('Stay?'); } }, 0);",
       "refused an alert You cannot leave (100 times so far)"},
      // Up to 3 GB, should the player not stop it first.
      {"memory",
       "var kept = []; var timer = setInterval(function () { var b = new Uint8Array(64 << 20);"
       " b.fill(1); kept.push(b); if (kept.length == 48) clearInterval(timer); }, 5);",
       "stopped the movie: its page took"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeRawBook({{"Presenter.js", c.viewer}});
    QProcess book;
    book.setProcessEnvironment(BookEnvironment());
    book.setProcessChannelMode(QProcess::MergedChannels);
    book.start(QString::fromStdString(BookFile()), {});
    ASSERT_TRUE(book.waitForStarted(60000));
    QString output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!output.contains(c.logged) && book.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline) {
      book.waitForReadyRead(100);
      output += QString::fromLocal8Bit(book.readAll());
    }
    ASSERT_TRUE(output.contains(c.logged)) << output.toStdString();
    std::string why;
    // The window may still be on its way to the screen.
    while ((why = CloseWindowsOf(book.processId())) != "" && std::chrono::steady_clock::now() < deadline)
      book.waitForFinished(100);
    EXPECT_EQ(why, "");
    EXPECT_TRUE(book.waitForFinished(30000)) << "the player did not close";
    if (book.state() != QProcess::NotRunning) {
      book.kill();
      book.waitForFinished(30000);
    }
    EXPECT_EQ(book.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(book.exitCode(), 0);
    EXPECT_FALSE(fs::exists(PreviewDir()));
  }
}

}  // namespace
