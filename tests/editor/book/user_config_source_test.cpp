#include "editor/book/user_config_source.h"

#include "editor/book/step_list.h"
#include "editor/settings/cd_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::shared_ptr<lc::TStepItems> Step(int effect, int transition, int retain, int playTime, const char* sound,
                                     const char* description) {
  auto step = std::make_shared<lc::TStepItems>();
  step->FEffectIndex = effect;
  step->FTransitionTime = transition;
  step->FRetainTime = retain;
  step->FPlayTime = playTime;
  step->FPlayName = QString::fromUtf8(sound);
  step->FDescription = QString::fromUtf8(description);
  return step;
}

TEST(CollectUserConfigInput, PairsPageListEntriesWithStepsAndTakesTheSettings) {
  lc::TStepList steps;
  steps.AddStep(Step(38, 10, 2, 12, "/w/files/backgroundmusic/2.mp3", "Zwei < drei"));
  steps.AddStep(Step(0, 1, 5, 0, "", ""));
  editor::TcdSettings settings;
  settings.LogoWebSite = "www.example.com";
  settings.FlashCaption = "Jahresbericht \xe2\x80\x94 2024";
  settings.PresenterName = "Zo\xc3\xab";
  settings.PresenterEmail = "zoe@example.com";
  settings.PresenterWebSite = "https://example.com";
  settings.PresenterInfo = "Info";
  settings.ShowLogo = false;
  settings.ShowAuthorInfo = true;
  settings.ShowSlideList = false;

  const UserConfigInput input =
      CollectUserConfigInput({{"/w/files/normalpic/2.jpg", "2.jpg"}, {"/w/files/normalpic/1.jpg", "1.jpg"}}, steps,
                             settings, {{"Site", "link", "example.com"}}, "/w/files/logo");

  ASSERT_EQ(input.pages.size(), 2u);
  const UserConfigPage& first = input.pages[0];
  EXPECT_EQ(first.picturePath, "/w/files/normalpic/2.jpg");
  EXPECT_EQ(first.caption, "2.jpg");
  EXPECT_EQ(first.effectIndex, 38);
  EXPECT_EQ(first.transitionTime, 10);
  EXPECT_EQ(first.retainTime, 2);
  EXPECT_EQ(first.playTime, 12);
  EXPECT_EQ(first.playName, "/w/files/backgroundmusic/2.mp3");
  EXPECT_EQ(first.description, "Zwei < drei");
  EXPECT_EQ(input.pages[1].effectIndex, 0);
  EXPECT_EQ(input.pages[1].retainTime, 5);
  ASSERT_EQ(input.attachments.size(), 1u);
  EXPECT_EQ(input.attachments[0].Path, "example.com");
  EXPECT_EQ(input.settings.flashCaption, QString::fromUtf8("Jahresbericht — 2024"));
  EXPECT_EQ(input.settings.presenterName, QString::fromUtf8("Zoë"));
  EXPECT_EQ(input.settings.logoWebSite, "www.example.com");
  EXPECT_FALSE(input.settings.showLogo);
  EXPECT_TRUE(input.settings.showAuthorInfo);
  EXPECT_FALSE(input.settings.showSlideList);
  EXPECT_EQ(input.logoDir, "/w/files/logo");
}

TEST(CollectUserConfigInput, APageWithoutAStepIsAnError) {
  lc::TStepList steps;
  steps.AddStep(Step(1, 2, 3, 0, "", ""));
  editor::TcdSettings settings;
  EXPECT_THROW(CollectUserConfigInput({{"/a/1.jpg", "1"}, {"/a/2.jpg", "2"}}, steps, settings, {}, "/a"),
               std::out_of_range);
}

}  // namespace
