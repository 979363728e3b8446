// The effect preview: what choosing an effect or a time writes into the preview's
// configuration, and how the movie is asked to play it.
#include "tests/editor/main_window_fixture.h"

#include "common/ui_strings.h"
#include "editor/copy_folder.h"
#include "editor/effect_preview_config.h"
#include "platform/flash/movie_view.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QtTest/QTest>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Milliseconds that each wait on the movie may take, whether it waits for an answer to a call or
// for the playing state to change.
constexpr int kWait = 30000;

// Effect and time of every picture of a configuration, "effect/time" each.
QStringList Settings(const std::string& path) {
  QDomDocument document;
  // A failed parse fails the test, but the function still returns. The empty document it leaves
  // yields no Normal elements, so the list comes back empty.
  EXPECT_TRUE(document.setContent(QByteArray::fromStdString(ReadFile(path)))) << path;
  QStringList settings;
  const QDomNodeList normals = document.elementsByTagName("Normal");
  for (int i = 0; i < normals.count(); ++i) {
    const QDomElement normal = normals.at(i).toElement();
    // A missing child gives a null element, and a null element's text is empty. A Normal without
    // either child therefore reads as "/", which is what the "another document" case expects.
    settings << normal.firstChildElement("SpecialEfficacy").text() + "/" +
                    normal.firstChildElement("TransitionTime").text();
  }
  return settings;
}

// Each test gets its own temporary folder. Config writes the given content to the same
// UserConfig.xml on every call, so the case loop below reuses one path.
class EffectPreviewConfigTest : public ::testing::Test {
protected:
  std::string Config(const std::string& content) {
    const std::string path = FTemp / "UserConfig.xml";
    WriteFile(path, content);
    return path;
  }
  ScopedTempDir FTemp;
};

// Two pictures that both start at effect 1 and time 2. The comment, the Imgpath lines and the
// Extra element, with its escaped ampersand, are what the writer must carry through unchanged.
const char kShipped[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- pictures of the effect preview -->
<Properties>
  <Pics>
    <Pic>
      <Normal>
        <SpecialEfficacy>1</SpecialEfficacy>
        <TransitionTime>2</TransitionTime>
        <Imgpath>./files/normalpic/page1.svg</Imgpath>
      </Normal>
      <Extra>kept &amp; untouched</Extra>
    </Pic>
    <Pic>
      <Normal>
        <SpecialEfficacy>1</SpecialEfficacy>
        <TransitionTime>2</TransitionTime>
        <Imgpath>./files/normalpic/page2.svg</Imgpath>
      </Normal>
    </Pic>
  </Pics>
</Properties>
)";

} // namespace

TEST_F(EffectPreviewConfigTest, WritesBothTextsOfEveryPictureAndKeepsTheRest) {
  const std::string path = Config(kShipped);
  ASSERT_TRUE(WriteEffectPreviewConfig(QString::fromStdString(path), 38, 10));
  EXPECT_EQ(Settings(path), (QStringList{"38/10", "38/10"}));
  const std::string written = ReadFile(path);
  EXPECT_EQ(written.rfind("<?xml version=", 0), 0u) << written;
  // The first check requires the file to still begin with its declaration. Searching from offset 1
  // then proves no second declaration was added.
  EXPECT_EQ(written.find("<?xml", 1), std::string::npos) << "one declaration\n" << written;
  for (const char* kept : {"<!-- pictures of the effect preview -->",
                           "<Imgpath>./files/normalpic/page1.svg</Imgpath>",
                           "<Imgpath>./files/normalpic/page2.svg</Imgpath>", "<Extra>kept &amp; untouched</Extra>"})
    EXPECT_NE(written.find(kept), std::string::npos) << kept << "\n" << written;

  // Negative and zero values are written as given, so both pictures read "-1/0".
  ASSERT_TRUE(WriteEffectPreviewConfig(QString::fromStdString(path), -1, 0));
  EXPECT_EQ(Settings(path), (QStringList{"-1/0", "-1/0"}));
}

TEST_F(EffectPreviewConfigTest, UnusualShapes) {
  struct Case {
    const char* name;
    const char* content;
    bool written;
    // Only read when written is true. Every other case must leave the file byte for byte as it
    // was.
    QStringList settings; // after writing 5 and 3
  };
  // A SpecialEfficacy that holds an element, <b>x</b>, ends as plain text, so its picture reads
  // "5/3". Only the unwritten cases that parse, or the "another document" case, would give "/"
  // from Settings.
  const Case cases[] = {
      {"missing texts are added", "<Properties><Pics><Pic><Normal/></Pic></Pics></Properties>", true, {"5/3"}},
      {"a picture without Normal is left alone",
       "<Properties><Pics><Pic/><Pic><Normal><SpecialEfficacy><b>x</b></SpecialEfficacy></Normal></Pic></Pics>"
       "</Properties>",
       true,
       {"5/3"}},
      {"no pictures", "<Properties><Pics/></Properties>", true, {}},
      {"no Pics", "<Properties><Other/></Properties>", false, {}},
      {"another document", "<Book><Pics><Pic><Normal/></Pic></Pics></Book>", false, {"/"}},
      {"not XML", "<Properties><Pics>", false, {}},
      {"empty file", "", false, {}},
  };
  for (const Case& c : cases) {
    const std::string path = Config(c.content);
    EXPECT_EQ(WriteEffectPreviewConfig(QString::fromStdString(path), 5, 3), c.written) << c.name;
    if (c.written)
      EXPECT_EQ(Settings(path), c.settings) << c.name;
    else
      EXPECT_EQ(ReadFile(path), c.content) << c.name << ": left as it was";
  }
  // A path with no file returns false and does not create the file.
  EXPECT_FALSE(WriteEffectPreviewConfig(QString::fromStdString(FTemp / "none.xml"), 5, 3));
  EXPECT_FALSE(fs::exists(FTemp / "none.xml"));
}

namespace {

// A movie that plays from "reload" until the test says "stop", and counts the reloads.
const char kMovie[] = R"(
var reloads = 0;
leafcastHost.addCallback("reload", function (tag) {
  reloads += 1;
  leafcastHost.setPlaying(true);
  return tag + " " + reloads;
});
leafcastHost.addCallback("stop", function () { leafcastHost.setPlaying(false); return reloads; });
)";

// The movie's stop callback returns its reload count, so the answer is "<number>N</number>", with
// N the number of reloads since the start.
const char kStop[] = R"(<invoke name="stop" returntype="xml"><arguments/></invoke>)";

// The main window with its effect preview, the user choosing on the right panel.
class EffectPreviewTest : public MainWindowFixture {
protected:
  // Notices matches these two texts as the caption and text of the notice. They are cleared
  // afterwards so that later tests find them empty.
  EffectPreviewTest() { common::UiStrings[12] = "Effect Preview"; common::UiStrings[20] = "Still playing."; }
  ~EffectPreviewTest() override { common::UiStrings[12].clear(); common::UiStrings[20].clear(); }

  // The scripted movie is installed before Start, so the window that starts loads it instead of
  // the real preview.
  Tfrmleafcast& StartWithMovie() {
    InstallViewer();
    Install("effectpreview/SlideShow.js", kMovie);
    Tfrmleafcast& form = Start();
    form.show();
    return form;
  }
  std::string Config() const { return WorkDir() + "effectpreview/files/userconfig/UserConfig.xml"; }

  // Scrolling first puts the row's rectangle inside the viewport. Without it, the click would land
  // on whatever row is visible there.
  static void ClickEffect(Tfrmleafcast& form, int row) {
    QListWidget& list = *form.lstEffectLists;
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
  }
  // The user picks a time from the drop-down list with one key press.
  static void ChooseTime(Tfrmleafcast& form, int index) {
    QComboBox& box = *form.cbbTransitionTime;
    // The neighbour is selected from code first, which writes and plays nothing. The single key
    // press then makes the user's choice. For index 9 the box is set to 8 and Down moves it to 9;
    // for index 0 it is set to 1 and Up moves it to 0.
    box.setCurrentIndex(index > 0 ? index - 1 : 1);
    QTest::keyClick(&box, index > 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box.currentIndex(), index);
  }
  static QString Call(MovieView& movie, const QString& request) {
    std::optional<QString> answer;
    // The answer comes back through the callback, possibly later. On timeout the expectation fails
    // and an empty string is returned.
    movie.CallFunction(request, [&](const QString& result) { answer = result; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWait));
    return answer.value_or(QString());
  }
  static void StopMovie(Tfrmleafcast& form) {
    Call(*form.flsEffect, kStop);
    // Waiting until playing has stopped matters because a choice made while the movie plays is
    // refused with a notice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.flsEffect->IsPlaying(); }, kWait));
  }
  int Notices() const {
    int notices = 0;
    // Only information notices with a single Ok button and exactly these texts are counted.
    for (const ScriptedDialogs::Asked& asked : FDialogs.Log)
      if (asked.Text == "Still playing." && asked.Caption == "Effect Preview" &&
          asked.Icon == MessageIcon::Information && asked.Buttons == MessageButtons::Ok)
        ++notices;
    return notices;
  }
};

} // namespace

TEST_F(EffectPreviewTest, ChoosingAnEffectOrATimeWritesItAndPlaysIt) {
  Tfrmleafcast& form = StartWithMovie();
  ClickEffect(form, 38);
  EXPECT_EQ(Settings(Config()), QStringList{"38/2"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait)) << "the movie was asked to reload";
  StopMovie(form);

  // Index 9 is written as time 10: the written time is the index plus one, and index 0 gives 1 in
  // the last test.
  ChooseTime(form, 9);
  EXPECT_EQ(Settings(Config()), QStringList{"38/10"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait));
  StopMovie(form);

  // The keyboard chooses as the mouse does.
  form.lstEffectLists->setFocus();
  QTest::keyClick(form.lstEffectLists, Qt::Key_Up);
  EXPECT_EQ(Settings(Config()), QStringList{"37/10"});
  // Three reloads: the click, the time and the key press each played once.
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>3</number>");
  EXPECT_EQ(Notices(), 0);
}

TEST_F(EffectPreviewTest, WhileThePreviewPlaysChoicesAreRefusedWithANotice) {
  Tfrmleafcast& form = StartWithMovie();
  ClickEffect(form, 4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait));
  const std::string playing = ReadFile(Config());

  ClickEffect(form, 20);
  ChooseTime(form, 6);
  EXPECT_EQ(Notices(), 2);
  EXPECT_EQ(ReadFile(Config()), playing) << "the configuration stays as it was";
  EXPECT_EQ(Settings(Config()), QStringList{"4/2"});
  // Both refused choices were refused without a reload, so the count is still 1 from the first
  // click.
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>1</number>") << "no further reload";

  // Once it has finished, the next choice goes through with what the panel shows.
  ChooseTime(form, 5);
  // The refused click still moved the list to row 20, so the choice after the movie stops writes
  // effect 20 with time index 5, giving "20/6".
  EXPECT_EQ(Settings(Config()), QStringList{"20/6"});
  EXPECT_EQ(Notices(), 2);
}

TEST_F(EffectPreviewTest, CodeSettingTheControlsPlaysNothing) {
  Tfrmleafcast& form = StartWithMovie();
  const std::string before = ReadFile(Config());
  form.lstEffectLists->setCurrentRow(30);
  form.cbbTransitionTime->setCurrentIndex(7);
  form.ResetEffectControls();
  EXPECT_EQ(ReadFile(Config()), before);
  // Zero reloads: none of these code changes asked the movie to play.
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>0</number>");
}

TEST_F(EffectPreviewTest, MissingConfigurationIsIgnored) {
  Tfrmleafcast& form = StartWithMovie();
  fs::remove(Config());
  ClickEffect(form, 7);
  EXPECT_FALSE(fs::exists(Config()));
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>0</number>");
  EXPECT_TRUE(FDialogs.Log.empty());
}

// The installed preview movie, clicked as a new user would: it plays the chosen effect
// and finishes.
TEST_F(EffectPreviewTest, InstalledMoviePlaysTheChosenEffect) {
  ASSERT_TRUE(CopyFolder(LEAFCAST_APP_DIR "/effectpreview", AppDir()));
  Tfrmleafcast& form = Start();
  form.show();
  ASSERT_TRUE(form.flsEffect->HasMovie());

  // Setting the index from code selects time 1 without writing anything. The click then writes 14
  // together with that time.
  form.cbbTransitionTime->setCurrentIndex(0);
  ClickEffect(form, 14);
  EXPECT_EQ(Settings(Config()), (QStringList{"14/1", "14/1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait));
  // The installed movie is not stopped by the test: it must finish on its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.flsEffect->IsPlaying(); }, kWait));
}
