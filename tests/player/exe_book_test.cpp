// Whole EXE books made from the real player, run as their own programs (under the test
// display server when there is one) and watched through the player's test hook.
#include "book_files.h"
#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"

#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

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
  std::string PreviewDir() const { return FHome / "data/Corvale/Tessaly/Preview"; }

  // As the editor makes it: a copy of the player, the book's icon, the archive and its trailer.
  void MakeBook(const std::vector<ZipEntry>& entries)
  {
    fs::create_directories(Shelf());
    fs::copy_file(LEAFCAST_PLAYER_EXE, BookFile());
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(FHome / "red.ico"), "ico"));
    ASSERT_EQ(QProcess::execute(LEAFCAST_RESOURCE_TOOL,
                                {QString::fromStdString(BookFile()), QString::fromStdString(FHome / "red.ico")}),
              0);
    const std::string zip = MakeZip(FHome / "files.zip", entries);
    std::ofstream(BookFile(), std::ios::binary | std::ios::app) << AppendArchive("", zip);
  }

  // Runs the book to its end; one object per report of the hook.
  std::vector<QJsonObject> Run()
  {
    fs::create_directories(FHome / "runtime");
    fs::permissions(FHome / "runtime", fs::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LEAFCAST_REGISTRY_DIR");
    env.insert("HOME", QString::fromStdString(FHome.Path()));
    env.insert("XDG_DATA_HOME", QString::fromStdString(FHome / "data"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(FHome / "config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(FHome / "runtime"));
    env.insert("LEAFCAST_PLAYER_PROBE", QString::fromStdString(FHome / "probe.jsonl"));
    env.insert("QT_QPA_PLATFORM", env.contains("DISPLAY") ? "xcb" : "offscreen");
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

TEST_F(ExeBookTest, PlaysInTheWindowOfItsConfigurationAndSwitchesFullScreen)
{
  const std::string caption = "Atlas of Rivers – Flüsse";
  MakeBook(BookEntries(caption, "1", "640", "480"));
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
  EXPECT_EQ(opened["movie"].toString().toStdString(), PreviewDir() + "/Presenter.js");
  EXPECT_TRUE(opened["previewDirExists"].toBool());
  EXPECT_EQ(opened["iconPixel"].toString(), QColor(Qt::red).name(QColor::HexArgb));

  EXPECT_TRUE(reports[1]["fullScreen"].toBool());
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

TEST_F(ExeBookTest, OpensMaximizedOrFullScreenWhenTheBookSaysSo)
{
  for (const auto& [mode, maximized, fullScreen] : {std::tuple{"0", true, false}, std::tuple{"2", false, true}}) {
    SCOPED_TRACE(std::string("mode ") + mode);
    fs::remove_all(Shelf());
    fs::remove(FHome / "probe.jsonl");
    MakeBook(BookEntries("Atlas", mode, "", ""));
    const std::vector<QJsonObject> reports = Run();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0]["maximized"].toBool(), maximized);
    EXPECT_EQ(reports[0]["fullScreen"].toBool(), fullScreen);
  }
}

}  // namespace
