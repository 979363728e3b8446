// The effect preview: what choosing an effect or a time writes into the preview's
// configuration, and how the movie is asked to play it.
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "common/ui_strings.h"
#include "editor/import/add_page_images.h"
#include "editor/jobs/copy_folder.h"
#include "editor/mainwindow/effect_preview_config.h"
#include "platform/flash/movie_view.h"
#include "platform/thumbs/thumb_list_view.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Longest wait in milliseconds for any movie condition; qWaitFor returns as soon as the condition
// holds.
constexpr int kWait = 30000;

// Effect and time of every picture of a configuration, "effect/time" each.
QStringList Settings(const std::string& path) {
  // A file that does not parse fails the expectation and yields an empty list. A missing child
  // gives an empty side, so a Normal with neither text reads "/".
  QDomDocument document;
  EXPECT_TRUE(document.setContent(QByteArray::fromStdString(ReadFile(path)))) << path;
  QStringList settings;
  const QDomNodeList normals = document.elementsByTagName("Normal");
  for (int i = 0; i < normals.count(); ++i) {
    const QDomElement normal = normals.at(i).toElement();
    settings << normal.firstChildElement("SpecialEfficacy").text() + "/" +
                    normal.firstChildElement("TransitionTime").text();
  }
  return settings;
}

// Runs WriteEffectPreviewConfig on files in a temporary folder, without a window.
class EffectPreviewConfigTest : public ::testing::Test {
 protected:
  // Writes the content to UserConfig.xml in the temporary folder, replacing the previous case's
  // file, and returns its path.
  std::string Config(const std::string& content) {
    const std::string path = FTemp / "UserConfig.xml";
    WriteFile(path, content);
    return path;
  }
  ScopedTempDir FTemp;
};

// Two pictures, a comment, an escaped ampersand and an element outside Normal, so a write can be
// checked for keeping everything except the two texts.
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

}  // namespace

TEST_F(EffectPreviewConfigTest, WritesBothTextsOfEveryPictureAndKeepsTheRest) {
  const std::string path = Config(kShipped);
  // Effect 38 and time 10 replace 1 and 2 in both pictures.
  ASSERT_TRUE(WriteEffectPreviewConfig(QString::fromStdString(path), 38, 10));
  EXPECT_EQ(Settings(path), (QStringList{"38/10", "38/10"}));
  const std::string written = ReadFile(path);
  // rfind at 0 checks that the file starts with the declaration; find from position 1 checks that
  // no second one was added.
  EXPECT_EQ(written.rfind("<?xml version=", 0), 0u) << written;
  EXPECT_EQ(written.find("<?xml", 1), std::string::npos) << "one declaration\n" << written;
  for (const char* kept : {"<!-- pictures of the effect preview -->", "<Imgpath>./files/normalpic/page1.svg</Imgpath>",
                           "<Imgpath>./files/normalpic/page2.svg</Imgpath>", "<Extra>kept &amp; untouched</Extra>"})
    EXPECT_NE(written.find(kept), std::string::npos) << kept << "\n" << written;

  // A negative effect and a zero time are written as given, not refused.
  ASSERT_TRUE(WriteEffectPreviewConfig(QString::fromStdString(path), -1, 0));
  EXPECT_EQ(Settings(path), (QStringList{"-1/0", "-1/0"}));
}

TEST_F(EffectPreviewConfigTest, UnusualShapes) {
  struct Case {
    const char* name;
    const char* content;
    bool written;
    QStringList settings;  // after writing 5 and 3
  };
  // Missing texts inside Normal are created; a Pic without Normal stays without one; a
  // SpecialEfficacy holding an element gets plain text again. A Pics with no pictures is still
  // written. A root other than Properties, a document without Pics, broken XML and an empty file
  // are all refused.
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
    // A refused write must leave the file byte for byte as it was.
    if (c.written)
      EXPECT_EQ(Settings(path), c.settings) << c.name;
    else
      EXPECT_EQ(ReadFile(path), c.content) << c.name << ": left as it was";
  }
  // A file that does not exist is refused and not created.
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

// Request for the movie's stop callback; the answer comes back as XML with the reload count, such
// as <number>3</number> after three reloads.
const char kStop[] = R"(<invoke name="stop" returntype="xml"><arguments/></invoke>)";

// The main window with its effect preview, the user choosing on the right panel.
class EffectPreviewTest : public MainWindowFixture {
 protected:
  // Entries 12 and 20 are the caption and text that Notices matches; the destructor empties them
  // again for other tests.
  EffectPreviewTest() {
    common::UiStrings[12] = "Effect Preview";
    common::UiStrings[20] = "Still playing.";
  }
  ~EffectPreviewTest() override {
    common::UiStrings[12].clear();
    common::UiStrings[20].clear();
  }

  // Installs the viewer and the scripted movie before Start, then shows the window so that mouse
  // clicks reach its widgets.
  Tfrmleafcast& StartWithMovie() {
    InstallViewer();
    Install("effectpreview/SlideShow.js", kMovie);
    Tfrmleafcast& form = Start();
    form.show();
    return form;
  }
  std::string Config() const { return WorkDir() + "effectpreview/files/userconfig/UserConfig.xml"; }

  // Scrolls the row into view first, so its visual rectangle lies inside the viewport, then clicks
  // the rectangle's centre.
  static void ClickEffect(Tfrmleafcast& form, int row) {
    QListWidget& list = *form.lstEffectLists;
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
  }
  // The user picks a time from the drop-down list with one key press.
  static void ChooseTime(Tfrmleafcast& form, int index) {
    // Starts one entry away, at index - 1, or at 1 for index 0, then presses Down or Up: index 9
    // starts at 8 and Down lands on 9, while index 0 starts at 1 and Up lands on 0.
    QComboBox& box = *form.cbbTransitionTime;
    box.setCurrentIndex(index > 0 ? index - 1 : 1);
    QTest::keyClick(&box, index > 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box.currentIndex(), index);
  }
  // Waits for the asynchronous answer; if none comes within kWait, the expectation fails and an
  // empty string is returned.
  static QString Call(MovieView& movie, const QString& request) {
    std::optional<QString> answer;
    movie.CallFunction(request, [&](const QString& result) { answer = result; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWait));
    return answer.value_or(QString());
  }
  // Asks the movie to stop, then waits until the view reports that it no longer plays.
  static void StopMovie(Tfrmleafcast& form) {
    Call(*form.flsEffect, kStop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.flsEffect->IsPlaying(); }, kWait));
  }
  // Counts only information boxes with an OK button that show the still-playing text under the
  // preview caption; any other dialog in the log is ignored.
  int Notices() const {
    int notices = 0;
    for (const ScriptedDialogs::Asked& asked : FDialogs.Log)
      if (asked.Text == "Still playing." && asked.Caption == "Effect Preview" &&
          asked.Icon == MessageIcon::Information && asked.Buttons == MessageButtons::Ok)
        ++notices;
    return notices;
  }
};

}  // namespace

TEST_F(EffectPreviewTest, ChoosingAnEffectOrATimeWritesItAndPlaysIt) {
  Tfrmleafcast& form = StartWithMovie();
  ClickEffect(form, 38);
  // Row 38 is written as effect 38; the panel's starting time index 1 is written as time 2.
  EXPECT_EQ(Settings(Config()), QStringList{"38/2"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait)) << "the movie was asked to reload";
  StopMovie(form);

  // Time index 9 is written as 10, one more than the index.
  ChooseTime(form, 9);
  EXPECT_EQ(Settings(Config()), QStringList{"38/10"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait));
  StopMovie(form);

  // The keyboard chooses as the mouse does.
  form.lstEffectLists->setFocus();
  QTest::keyClick(form.lstEffectLists, Qt::Key_Up);
  EXPECT_EQ(Settings(Config()), QStringList{"37/10"});
  // Three reloads, one each for the click, the time and the key; stop answers with that count.
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>3</number>");
  EXPECT_EQ(Notices(), 0);
}

TEST_F(EffectPreviewTest, WhileThePreviewPlaysChoicesAreRefusedWithANotice) {
  Tfrmleafcast& form = StartWithMovie();
  ClickEffect(form, 4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait));
  const std::string playing = ReadFile(Config());

  // Row 20 and the Down key in the time box are each refused with a notice while effect 4 plays.
  ClickEffect(form, 20);
  QTest::keyClick(form.cbbTransitionTime, Qt::Key_Down);
  EXPECT_EQ(Notices(), 2);
  EXPECT_EQ(ReadFile(Config()), playing) << "the configuration stays as it was";
  EXPECT_EQ(Settings(Config()), QStringList{"4/2"});
  // The panel shows what is really in use, which the apply commands would write.
  EXPECT_EQ(form.lstEffectLists->currentRow(), 4);
  // Index 1 is the time in use, written as 2.
  EXPECT_EQ(form.cbbTransitionTime->currentIndex(), 1);
  // The refused choices caused no reload, so the count is still 1.
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>1</number>") << "no further reload";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.flsEffect->IsPlaying(); }, kWait));

  // Once it has finished, the next choice goes through with what the panel shows.
  ChooseTime(form, 5);
  // Time index 5 is written as 6, with effect 4 kept from what the panel showed.
  EXPECT_EQ(Settings(Config()), QStringList{"4/6"});
  EXPECT_EQ(Notices(), 2);
}

TEST_F(EffectPreviewTest, CodeSettingTheControlsPlaysNothing) {
  Tfrmleafcast& form = StartWithMovie();
  const std::string before = ReadFile(Config());
  form.lstEffectLists->setCurrentRow(30);
  form.cbbTransitionTime->setCurrentIndex(7);
  // Setting the controls from code and resetting them write nothing and reload nothing: stop
  // reports zero reloads.
  form.ResetEffectControls();
  EXPECT_EQ(ReadFile(Config()), before);
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>0</number>");
}

TEST_F(EffectPreviewTest, MissingConfigurationIsIgnored) {
  Tfrmleafcast& form = StartWithMovie();
  fs::remove(Config());
  // With the configuration removed, a click neither recreates it, nor reloads the movie, nor shows
  // any dialog.
  ClickEffect(form, 7);
  EXPECT_FALSE(fs::exists(Config()));
  EXPECT_EQ(Call(*form.flsEffect, kStop), "<number>0</number>");
  EXPECT_TRUE(FDialogs.Log.empty());
}

// The installed preview movie, clicked as a new user would: it plays the chosen effect
// and finishes.
TEST_F(EffectPreviewTest, InstalledMoviePlaysTheChosenEffect) {
  // The shipped configuration has two pictures; with time index 0 and row 14, both read 14/1, and
  // PlayingChanged must report true and then false.
  ASSERT_TRUE(CopyFolder(LEAFCAST_APP_DIR "/effectpreview", AppDir()));
  Tfrmleafcast& form = Start();
  form.show();
  ASSERT_TRUE(form.flsEffect->HasMovie());

  QSignalSpy playing(form.flsEffect, &MovieView::PlayingChanged);
  form.cbbTransitionTime->setCurrentIndex(0);
  ClickEffect(form, 14);
  EXPECT_EQ(Settings(Config()), (QStringList{"14/1", "14/1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return playing.size() >= 2; }, kWait));
  EXPECT_EQ(playing.at(0).at(0).toBool(), true);
  EXPECT_EQ(playing.at(1).at(0).toBool(), false) << "and it finishes";
}

namespace {

// Three pages with their own effects and times.
struct PageEffect {
  // Row in the effect list.
  int Effect;
  // Index in the time box; the step stores one more than this.
  int TimeIndex;
};
const PageEffect kPageEffects[] = {{10, 4}, {20, 6}, {30, 8}};

// As the preview's configuration holds it: "effect/time".
QString Written(const PageEffect& page) {
  // The time is written one above the index, so {10, 4} reads "10/5".
  return QString::number(page.Effect) + "/" + QString::number(page.TimeIndex + 1);
}

// Reads the reload count without stopping the movie.
const char kCount[] = R"(<invoke name="count" returntype="xml"><arguments/></invoke>)";

class BrowsingWhilePlayingTest : public EffectPreviewTest {
 protected:
  // Copies page 2's picture to 3.jpg and adds it as a page; the loop then expects steps 0 to 2 and
  // gives each its effect and its stored time, index + 1.
  Tfrmleafcast& StartWithPages() {
    InstallViewer();
    Install("effectpreview/SlideShow.js",
            std::string(kMovie) + R"(leafcastHost.addCallback("count", function () { return reloads; });)");
    Tfrmleafcast& form = StartWithBook();
    const QString third = form.FNormalPicDir + "/3.jpg";
    EXPECT_TRUE(QFile::copy(form.FNormalPicDir + "/2.jpg", third));
    TPageImagesTarget target{form.FStepList, *form.ievMleft, QString(), {}};
    AddPageImages({third}, target);
    for (int i = 0; i < 3; ++i) {
      form.FStepList.GetStep(i)->FEffectIndex = kPageEffects[i].Effect;
      form.FStepList.GetStep(i)->FTransitionTime = kPageEffects[i].TimeIndex + 1;
    }
    form.show();
    return form;
  }
  static int Reloads(Tfrmleafcast& form) {
    // Strips the number tags from the count answer to get the reload count as an integer.
    return Call(*form.flsEffect, kCount).remove("<number>").remove("</number>").toInt();
  }
  static void PlayPage(Tfrmleafcast& form, int page) {
    // Selecting the page through the window's handler plays its effect; the wait confirms the
    // movie started.
    form.ievMleftImageSelect(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait));
  }
};

}  // namespace

// Browsing pages while the preview plays asks nothing: the preview plays the last selected
// page's effect once the running one has ended. A choice on the panel itself is still
// refused, and the panel goes back to the effect and time really in use.
TEST_F(BrowsingWhilePlayingTest, KeysPressedWhileThePreviewPlays) {
  Tfrmleafcast& form = StartWithPages();
  PlayPage(form, 0);
  ASSERT_EQ(Settings(Config()), QStringList{Written(kPageEffects[0])});

  struct Case {
    const char* name;
    QWidget* (*target)(Tfrmleafcast&);
    Qt::Key key;
    int presses;
    int notices;  // boxes shown
    int page;     // selected afterwards; the panel shows its effect and time
    int reloads;  // of the preview once the running effect has ended
  };
  const auto pages = [](Tfrmleafcast& f) -> QWidget* { return f.ievMleft; };
  const auto effects = [](Tfrmleafcast& f) -> QWidget* { return f.lstEffectLists; };
  const auto times = [](Tfrmleafcast& f) -> QWidget* { return f.cbbTransitionTime; };
  // Cases run in order, and each starts where the last left off. Down twice in the page list goes
  // from page 0 to 2, then Up goes to 1, each with no notice and one catch-up reload. Keys on the
  // effect list or the time box are refused with one notice each, keep page 1 selected and cause
  // no reload.
  const Case cases[] = {
      {"down twice in the page list", pages, Qt::Key_Down, 2, 0, 2, 1},
      {"up in the page list", pages, Qt::Key_Up, 1, 0, 1, 1},
      {"down in the effect list", effects, Qt::Key_Down, 1, 1, 1, 0},
      {"up in the time box", times, Qt::Key_Up, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(form.flsEffect->IsPlaying());
    const int noticesBefore = Notices();
    const std::string playing = ReadFile(Config());
    for (int k = 0; k < c.presses; ++k) QTest::keyClick(c.target(form), c.key);
    EXPECT_EQ(Notices() - noticesBefore, c.notices);
    EXPECT_EQ(form.ievMleft->selectedIndex(), c.page);
    // The panel shows the selected page's effect and time even though the configuration still
    // holds the running ones.
    EXPECT_EQ(form.lstEffectLists->currentRow(), kPageEffects[c.page].Effect);
    EXPECT_EQ(form.cbbTransitionTime->currentIndex(), kPageEffects[c.page].TimeIndex);
    EXPECT_EQ(ReadFile(Config()), playing) << "nothing is written while the preview plays";

    // The count taken before stopping means the difference is only what follows the stop.
    const int reloadsBefore = Reloads(form);
    Call(*form.flsEffect, kStop);
    // Once stopped, a pending page choice plays at once with that page's values; with none
    // pending, the movie stays stopped.
    if (c.reloads > 0) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return form.flsEffect->IsPlaying(); }, kWait)) << "the preview catches up";
      EXPECT_EQ(Settings(Config()), QStringList{Written(kPageEffects[c.page])});
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !form.flsEffect->IsPlaying(); }, kWait));
    }
    EXPECT_EQ(Reloads(form) - reloadsBefore, c.reloads);
    // The next case starts with the preview playing again.
    if (!form.flsEffect->IsPlaying()) PlayPage(form, c.page);
  }
}
