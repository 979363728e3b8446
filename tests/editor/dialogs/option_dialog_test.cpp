/*
 * Tests the options dialog against settings, a scripted dialog service and temporary folders that
 * belong to the fixture alone. SetUp builds a program folder with a default logo, a default author
 * photo and eight layout samples whose heights tell them apart. Each test opens the dialog through
 * Shown, drives its widgets directly and checks the settings, the values reloaded from the
 * redirected registry, the pictures written to the logo folder and the calls logged by the
 * scripted dialogs. Picture choices are answered from OpenAnswers in the order the buttons ask for
 * them.
 */
#include "editor/dialogs/option_dialog.h"
#include "editor/commands/option_command.h"

#include "common/ui_strings.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/picture_view.h"
#include "platform/imaging/picture_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/scoped_temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The settings, the program folder with its default pictures and layout samples, and the
// working folder's logo folder, all of the test's own.
class OptionDialogTest : public ::testing::Test {
 protected:
  // Sample n is 240 - n pixels high, so the height of the shown pixmap tells which sample was
  // picked: template5, for example, is 235 high.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(App(QStringLiteral("Default"))));
    ASSERT_TRUE(QDir().mkpath(App(QStringLiteral("Templates"))));
    ASSERT_TRUE(QDir().mkpath(FLogoDir));
    Picture(App(QStringLiteral("Default/logo.jpg")), QSize(299, 49), Qt::darkGreen);
    Picture(App(QStringLiteral("Default/author.jpg")), QSize(120, 150), Qt::gray);
    for (int i = 1; i <= 8; ++i)
      Picture(App(QStringLiteral("Templates/template%1.jpg").arg(i)), QSize(296, 240 - i), Qt::white);
    // These two entries are what the dialog shows as the message caption and the invalid-address
    // warning, as the refused-address test checks.
    common::UiStrings.at(14) = "leafcast";
    common::UiStrings.at(36) = "Please enter a valid e-mail address.";
    FSettings.AutoLoad = false;
    // Saving goes to this key, so the OK test can read the stored values back through a fresh
    // settings object that uses the same key.
    FSettings.RegistryKey = editor::kSettingsRegistryKey;
    FSettings.LogoName = App(QStringLiteral("Default/logo.jpg")).toStdString();
    FSettings.PresenterPhotoName = App(QStringLiteral("Default/author.jpg")).toStdString();
  }

  // Shown passes this same "app/" folder to the dialog as its program folder, so default pictures
  // and samples resolve under it.
  QString App(const QString& relative) const { return FDir.filePath(QStringLiteral("app/") + relative); }
  // Files outside the program folder, used as pictures the user chooses.
  QString Mine(const QString& name) const { return FDir.filePath(name); }
  // Pictures written on OK, logo.jpg and author.jpg, land in this folder.
  QString LogoFile(const char* name) const { return QDir(FLogoDir).filePath(QLatin1String(name)); }

  // The format parameter lets a caller make an ARGB32 picture with an alpha channel, which the
  // transparent-logo test needs.
  static void Picture(const QString& path, QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(colour);
    lc::SavePicture(image, path);
  }

  // The dialog is shown but not run modally, so a test can click buttons and read its state
  // straight away; the caller owns it.
  std::unique_ptr<TfrmOption> Shown() {
    auto form = std::make_unique<TfrmOption>(FSettings, FDialogs, FDir.filePath(QStringLiteral("app/")), FLogoDir);
    form->show();
    return form;
  }

  ScopedTempDir FRegistry;
  // Members are built in declaration order, so FRegistry already exists when its path is put into
  // the environment variable.
  ScopedEnv FRegistryEnv{"LEAFCAST_REGISTRY_DIR", FRegistry.Path().c_str()};
  QTemporaryDir FDir;
  // Relies on FDir being declared, and so built, before this member.
  QString FLogoDir = FDir.filePath(QStringLiteral("work/files/logo"));
  editor::TcdSettings FSettings;
  ScriptedDialogs FDialogs;
};

TEST_F(OptionDialogTest, ShowsTheSettingsAndTheStoredPictures) {
  FSettings.LogoWebSite = "http://example.com";
  FSettings.PresenterName = "Anna";
  FSettings.PresenterInfo = "Line one\nLine two";
  FSettings.ShowSlideList = false;
  Picture(Mine(QStringLiteral("photo.png")), QSize(80, 90), Qt::blue);
  FSettings.PresenterPhotoName = Mine(QStringLiteral("photo.png")).toStdString();
  FSettings.LogoName = Mine(QStringLiteral("gone.png")).toStdString();  // falls back to the default

  auto form = Shown();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Option"));
  EXPECT_EQ(form->pgc1->currentIndex(), 0);
  EXPECT_EQ(form->edtCompanywebsite->text(), QStringLiteral("http://example.com"));
  EXPECT_EQ(form->edtname->text(), QStringLiteral("Anna"));
  EXPECT_EQ(form->mmoInfo->toPlainText(), QStringLiteral("Line one\nLine two"));
  EXPECT_TRUE(form->chkLogo->isChecked());
  EXPECT_FALSE(form->chkSlideList->isChecked());
  // The preview holds the 299 x 49 default logo because gone.png does not exist.
  EXPECT_EQ(form->ievLogoPreview->Picture().size(), QSize(299, 49));
  EXPECT_EQ(form->ievPhoto->Picture().size(), QSize(80, 90));
  // The photo file exists, so the dialog records that it has a photo.
  EXPECT_TRUE(form->FHasPhoto);
  EXPECT_FALSE(form->edtWidth->isVisible());
  EXPECT_EQ(form->imgTemplate->pixmap().height(), 240 - 5);  // logo, author info, no slide list
}

// Trace: all three boxes start checked, giving sample 1 (239 high); clearing the logo leaves
// author and slides, sample 3 (237); clearing the slide list leaves author only, sample 7 (233);
// clearing the author leaves nothing, sample 2 (238).
TEST_F(OptionDialogTest, TheBoxesPickTheLayoutSample) {
  auto form = Shown();
  EXPECT_EQ(form->imgTemplate->pixmap().height(), 240 - 1);
  form->chkLogo->click();
  EXPECT_EQ(form->imgTemplate->pixmap().height(), 240 - 3);
  form->chkSlideList->click();
  EXPECT_EQ(form->imgTemplate->pixmap().height(), 240 - 7);
  form->chkauthorinfo->click();
  EXPECT_EQ(form->imgTemplate->pixmap().height(), 240 - 2);
}

TEST_F(OptionDialogTest, OkStoresSavesAndWritesTheResizedLogoAndPhoto) {
  Picture(Mine(QStringLiteral("wide.png")), QSize(600, 300), Qt::transparent, QImage::Format_ARGB32);
  Picture(Mine(QStringLiteral("face.bmp")), QSize(1000, 1000), Qt::darkRed);
  // The first answer is taken by the logo's add button, the second by the photo's browse button.
  FDialogs.OpenAnswers = {{Mine(QStringLiteral("wide.png"))}, {Mine(QStringLiteral("face.bmp"))}};
  auto form = Shown();
  form->btnadd->click();
  EXPECT_EQ(FSettings.LogoName, Mine(QStringLiteral("wide.png")).toStdString());  // at once
  // The width field shows the chosen picture's own width.
  EXPECT_EQ(form->edtWidth->text(), QStringLiteral("600"));
  form->btnbrowse->click();
  EXPECT_EQ(FSettings.PresenterPhotoName, Mine(QStringLiteral("face.bmp")).toStdString());
  form->edtCompanywebsite->setText(QStringLiteral("https://example.com"));
  form->edtpresenterwebsite->setText(QString());
  form->edtname->setText(QStringLiteral("Anna"));
  form->edtEmail->setText(QStringLiteral("anna@example.com"));
  form->chkauthorinfo->setChecked(false);
  form->btnOK->click();

  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(FSettings.LogoWebSite, "https://example.com");
  EXPECT_EQ(FSettings.PresenterWebSite, "");
  // The stored logo size is the chosen picture's 600 x 300, while the written file is scaled to
  // 300 x 150.
  EXPECT_EQ(FSettings.LogoWidth, 600);
  EXPECT_EQ(FSettings.LogoHeight, 300);
  EXPECT_FALSE(FSettings.ShowAuthorInfo);
  // A separate settings object that loads from the same key proves OK saved the values to the
  // registry, not only to FSettings.
  editor::TcdSettings stored;
  stored.AutoLoad = false;
  stored.RegistryKey = FSettings.RegistryKey;
  stored.LoadSettings();
  EXPECT_EQ(stored.PresenterName, "Anna");
  EXPECT_EQ(stored.PresenterEmail, "anna@example.com");

  EXPECT_EQ(QImageReader(LogoFile("logo.jpg")).size(), QSize(300, 150));
  // The logo is written as JPEG whatever the chosen file's format; the source here is PNG.
  EXPECT_EQ(QImageReader(LogoFile("logo.jpg")).format(), "jpeg");
  // The transparent logo lies on white, not on black.
  EXPECT_GT(qGray(lc::LoadPicture(LogoFile("logo.jpg")).pixel(150, 75)), 245);
  // The 1000 x 1000 photo is scaled down to 300 x 300.
  EXPECT_EQ(QImageReader(LogoFile("author.jpg")).size(), QSize(300, 300));
  EXPECT_TRUE(FDialogs.Log.size() == 2);  // the two file choices, no message
}

TEST_F(OptionDialogTest, ARefusedAddressKeepsTheDialogOpenAndStoresNothing) {
  FSettings.PresenterName = "Zoe";
  auto form = Shown();
  form->edtname->setText(QStringLiteral("Anna"));
  // This address has no dot after the "@", which the address rule refuses.
  form->edtEmail->setText(QStringLiteral("anna@example"));
  form->pgc1->setCurrentWidget(form->tstemplate);
  form->btnOK->click();
  EXPECT_TRUE(form->isVisible());
  // The dialog switches from the layout tab back to the presenter tab and puts the focus on the
  // address field.
  EXPECT_EQ(form->pgc1->currentWidget(), form->tsPresenters);
  EXPECT_EQ(form->focusWidget(), form->edtEmail);
  ASSERT_EQ(FDialogs.Log.size(), 1u);
  EXPECT_EQ(FDialogs.Log[0].Text, QStringLiteral("Please enter a valid e-mail address."));
  EXPECT_EQ(FDialogs.Log[0].Caption, QStringLiteral("leafcast"));
  EXPECT_EQ(FDialogs.Log[0].Icon, MessageIcon::Warning);
  EXPECT_EQ(FDialogs.Log[0].Buttons, MessageButtons::Ok);
  EXPECT_EQ(FSettings.PresenterName, "Zoe");
  // A refused OK writes no picture either.
  EXPECT_FALSE(QFile::exists(LogoFile("logo.jpg")));

  form->edtEmail->clear();  // an empty address needs no check
  form->btnOK->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(FSettings.PresenterName, "Anna");
}

// The stale author.jpg is deleted on OK once the photo has been removed, while the logo is still
// written.
TEST_F(OptionDialogTest, RemoveThenOkWritesNoPhotoAndDropsTheOldOne) {
  Picture(LogoFile("author.jpg"), QSize(64, 64), Qt::black);  // written by an earlier OK
  auto form = Shown();
  form->btnremove->click();
  EXPECT_EQ(FSettings.PresenterPhotoName, "");  // at once
  EXPECT_FALSE(form->ievPhoto->HasPicture());
  form->btnOK->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(QFile::exists(LogoFile("author.jpg")));
  EXPECT_TRUE(QFile::exists(LogoFile("logo.jpg")));
}

TEST_F(OptionDialogTest, RemoveThenBrowseSavesTheNewPhoto) {
  Picture(Mine(QStringLiteral("tall.png")), QSize(300, 600), Qt::green);
  FDialogs.OpenAnswers = {{Mine(QStringLiteral("tall.png"))}};
  auto form = Shown();
  form->btnremove->click();
  form->btnbrowse->click();
  form->btnOK->click();
  // The 300 x 600 photo is capped at a height of 300, giving 150 x 300, so a photo chosen after a
  // removal is written again.
  EXPECT_EQ(QImageReader(LogoFile("author.jpg")).size(), QSize(150, 300));
}

TEST_F(OptionDialogTest, CancelChangesNothingButTheChosenPictures) {
  Picture(Mine(QStringLiteral("new logo.png")), QSize(100, 40), Qt::yellow);
  FDialogs.OpenAnswers = {{Mine(QStringLiteral("new logo.png"))}};
  FSettings.PresenterName = "Anna";
  auto form = Shown();
  form->btnadd->click();
  form->edtname->setText(QStringLiteral("Bob"));
  form->chkLogo->setChecked(false);
  form->btncancel->click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(FSettings.PresenterName, "Anna");
  EXPECT_TRUE(FSettings.ShowLogo);
  // A chosen picture is put into the settings when it is chosen, so Cancel does not take it back,
  // unlike the name and the logo box.
  EXPECT_EQ(FSettings.LogoName, Mine(QStringLiteral("new logo.png")).toStdString());
  EXPECT_FALSE(QFile::exists(LogoFile("logo.jpg")));
  EXPECT_FALSE(QFile::exists(LogoFile("author.jpg")));
  // An empty registry folder shows Cancel saved nothing.
  EXPECT_TRUE(QDir(QString::fromStdString(FRegistry.Path())).isEmpty());
}

TEST_F(OptionDialogTest, APictureThatCannotBeReadSaysSoAndChangesNothing) {
  QFile broken(Mine(QStringLiteral("broken.png")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  FDialogs.OpenAnswers = {{broken.fileName()}, {broken.fileName()}};
  const std::string logoBefore = FSettings.LogoName;
  const std::string photoBefore = FSettings.PresenterPhotoName;
  auto form = Shown();
  form->btnadd->click();
  form->btnbrowse->click();
  // Each failed choice logs the file choice and then one message, so the messages sit at positions
  // 1 and 3.
  ASSERT_EQ(FDialogs.Log.size(), 4u);  // two choices, two messages
  for (int i : {1, 3}) {
    EXPECT_TRUE(FDialogs.Log[size_t(i)].Text.contains(QStringLiteral("broken.png")));
    EXPECT_EQ(FDialogs.Log[size_t(i)].Caption, QStringLiteral("leafcast"));
  }
  EXPECT_EQ(FSettings.LogoName, logoBefore);
  EXPECT_EQ(FSettings.PresenterPhotoName, photoBefore);
  // The preview keeps the default logo after the failed choice.
  EXPECT_EQ(form->ievLogoPreview->Picture().size(), QSize(299, 49));
  form->btnOK->click();
  // The logo written is the one shown, never the broken file.
  EXPECT_EQ(QImageReader(LogoFile("logo.jpg")).size(), QSize(299, 49));
}

TEST_F(OptionDialogTest, TheCommandRunsTheDialogModally) {
  bool seen = false;
  // A zero-delay timer fires only once an event loop runs; if the command runs the dialog modally,
  // the callback finds it as the active modal widget and cancels it, which lets the command
  // return.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TfrmOption*>(QApplication::activeModalWidget());
    seen = form != nullptr;
    if (form) form->btncancel->click();
  });
  actOptionExecute(FSettings, FDialogs, FDir.filePath(QStringLiteral("app/")), FLogoDir, nullptr);
  EXPECT_TRUE(seen);
}

}  // namespace
