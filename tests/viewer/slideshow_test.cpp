/*
 * Runs the effect preview SlideShow.js in a small 185×150 view, as the editor runs it, over a copy
 * of the preview folder in a temporary directory. SetUp copies and loads the preview; Configure
 * rewrites the effect and time texts in UserConfig.xml; Reload then sends the editor's reload
 * request through the host object. A reload makes the preview reread the file and play through
 * once. Tests read picture, effect, reload count and playing from the state map, and the play
 * states the host heard.
 */
#include "book_fixture.h"
#include "viewer_harness.h"

#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The reload request as the editor sends it. Reload pastes it into a single-quoted script string,
// so it must contain no single quotes.
const char kReload[] =
    "<invoke name=\"reload\" returntype=\"xml\"><arguments><string>tes</string></arguments></invoke>";

// The effect preview as the editor runs it: its folder copied into the working folder.
class SlideShowTest : public ::testing::Test {
 protected:
  // The folder is copied before loading, so the script reads the preview's own configuration
  // files.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(BookFixture::CopyEffectPreview(dir_.path()));
    ASSERT_TRUE(viewer_.LoadHosted(dir_.path(), "SlideShow.js"));
    ASSERT_TRUE(viewer_.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  }

  // What the editor does when an effect or time is chosen: change the two texts only.
  void Configure(int effect, int seconds) {
    // Changes only the text of the effect and time elements inside every Normal element, leaving
    // the rest of the file as it was.
    QFile file(dir_.path() + "/files/userconfig/UserConfig.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&file));
    file.close();
    const QDomNodeList normals = doc.elementsByTagName("Normal");
    for (int i = 0; i < normals.count(); ++i) {
      const QDomElement normal = normals.at(i).toElement();
      normal.firstChildElement("SpecialEfficacy").firstChild().setNodeValue(QString::number(effect));
      normal.firstChildElement("TransitionTime").firstChild().setNodeValue(QString::number(seconds));
    }
    // Truncate matters when the new number is shorter than the old one, since leftover bytes would
    // otherwise follow the document.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile closes when it goes out of scope, so the file is complete before the next Reload
    // reads it.
    file.write(doc.toByteArray());
  }

  QVariantMap State() { return viewer_.Eval("LeafcastViewer.state()").toMap(); }
  // Asks for a reload as the editor's movie control does; answers the reply and whether
  // the preview plays right after the call.
  QVariantList Reload() {
    // Both values come from one script, so the playing flag is read right after the call returns,
    // with no event loop turn between.
    return viewer_.Eval(QStringLiteral("[leafcastHost.invoke('%1'), LeafcastViewer.isPlaying()]").arg(kReload))
        .toList();
  }

  QTemporaryDir dir_;
  // The small size the preview is shown at inside the editor.
  ViewerHarness viewer_{QSize(185, 150)};
};

// Before any reload the preview stands still on picture 1 of 2.
TEST_F(SlideShowTest, ShowsTheFirstPictureStillUntilAskedToReload) {
  const QVariantMap state = State();
  EXPECT_EQ(state["picture"].toInt(), 1);
  EXPECT_EQ(state["pictureCount"].toInt(), 2);
  EXPECT_FALSE(state["playing"].toBool());
  EXPECT_FALSE(viewer_.Eval("LeafcastViewer.isPlaying()").toBool());
  SaveScreenshot(viewer_.Grab(), "slideshow_still");
}

TEST_F(SlideShowTest, ReloadReadsTheNewEffectAndPlaysIt) {
  Configure(18, 1);
  // The reply is the undefined answer, and the preview is already playing when the call returns.
  EXPECT_EQ(Reload(), (QVariantList{"<undefined/>", true}));
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().effect === 18"));
  if (ScreenshotsAsked()) {
    viewer_.Wait(450);  // well into the effect: the moment of the picture
    SaveScreenshot(viewer_.Grab(), "slideshow_playing");
  }
  // On failure, prints the console errors and the whole state as JSON to show where playback
  // stopped.
  ASSERT_TRUE(viewer_.WaitFor("!LeafcastViewer.isPlaying()", 5000))
      << viewer_.Errors().join("\n").toStdString()
      << viewer_.Eval("JSON.stringify(LeafcastViewer.state())").toString().toStdString();
  // One play moves from picture 1 to picture 2.
  EXPECT_EQ(State()["picture"].toInt(), 2);

  // A second change plays again, back to the first picture, with the newer setting.
  Configure(35, 1);
  Reload();
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().effect === 35"));
  ASSERT_TRUE(viewer_.WaitFor("!LeafcastViewer.isPlaying()", 5000));
  EXPECT_EQ(State()["picture"].toInt(), 1);
  // The second play goes from picture 2 back to 1, and both reloads are counted.
  EXPECT_EQ(State()["reloads"].toInt(), 2);
  // One start and one stop per reload, in order.
  EXPECT_EQ(viewer_.host().playingStates, (QList<bool>{true, false, true, false}));
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

// Effect 0 asks for a random effect; five rounds must each land on a numbered effect from 1 to 38.
TEST_F(SlideShowTest, RandomPicksARealEffect) {
  viewer_.Eval("LeafcastViewer.setTimeScale(0.1)");
  for (int round = 0; round < 5; ++round) {
    Configure(0, 1);
    Reload();
    ASSERT_TRUE(viewer_.WaitFor("!LeafcastViewer.isPlaying()", 5000));
    const int effect = State()["effect"].toInt();
    EXPECT_GE(effect, 1);
    EXPECT_LE(effect, 38);
  }
}

// Covers an unknown function name, a name that is a member of every JavaScript object, text that
// is not XML, and an empty request. All four must answer the undefined reply and leave the preview
// still.
TEST_F(SlideShowTest, UnknownRequestsAnswerUndefined) {
  for (const char* request : {"<invoke name=\"stop\" returntype=\"xml\"><arguments/></invoke>",
                              "<invoke name=\"constructor\" returntype=\"xml\"/>", "not xml", ""}) {
    // Encodes the request as a one-element JSON array and strips the brackets, which leaves a
    // quoted, escaped script string: ["not xml"] becomes "not xml".
    EXPECT_EQ(viewer_
                  .Eval(QStringLiteral("LeafcastViewer.callFunction(%1)")
                            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{request}).toJson(QJsonDocument::Compact))
                                     .mid(1)
                                     .chopped(1)))
                  .toString(),
              "<undefined/>")
        << request;
  }
  EXPECT_FALSE(State()["playing"].toBool());
}

}  // namespace
