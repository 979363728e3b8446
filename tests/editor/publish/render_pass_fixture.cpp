/*
 * Gives each rendering test a temporary working folder with the page, thumbnail, attachment,
 * music, logo and configuration sub-folders, and a program folder with default pictures and the
 * viewer. AddPage writes a page picture, adds its step and adds its page-list entry, keeping the
 * two in the same order. Target wires these members into a TRenderPassTarget, with lookups and
 * folder copies written here. SetUp must run first, because Work and App build on the folder paths
 * it fills in.
 */
#include "render_pass_fixture.h"

#include "common/ui_strings.h"
#include "platform/imaging/picture_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>

void RenderPassFixture::SetUp() {
  ASSERT_TRUE(FDir.isValid());
  // The trailing "/" lets Work and App add a relative path by simple concatenation.
  FWorkDir = FDir.filePath(QStringLiteral("work")) + QLatin1Char('/');
  FProgramFolder = FDir.filePath(QStringLiteral("app")) + QLatin1Char('/');
  for (const char* sub : {"files/normalpic", "files/attachment", "files/modepic", "files/userconfig", "files/logo",
                          "files/backgroundmusic"})
    ASSERT_TRUE(QDir().mkpath(Work(QLatin1String(sub))));
  ASSERT_TRUE(QDir().mkpath(App(QStringLiteral("Default"))));
  // The program's default logo and author photo; tests check that the 120×150 author photo is
  // copied when the book lacks one.
  QImage logo(299, 49, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  lc::SavePicture(logo, App(QStringLiteral("Default/logo.jpg")));
  QImage author(120, 150, QImage::Format_RGB32);
  author.fill(Qt::gray);
  lc::SavePicture(author, App(QStringLiteral("Default/author.jpg")));
  QFile viewer(App(QStringLiteral("Default/Presenter.js")));
  ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
  viewer.write("// the viewer\n");
  viewer.close();

  FSettings.AutoLoad = false;
  // at() throws if the string table is too short.
  common::UiStrings.at(37) = "Rendering page %s of %d";
  // Parented to the main window, so the window deletes them.
  FAction = new QAction(QStringLiteral("Remove"), &FMainWindow);
  FView = new lc::VectView(&FMainWindow);
  FStatus = new QLabel(QStringLiteral("Ready"), &FMainWindow);
}

std::shared_ptr<lc::TStepItems> RenderPassFixture::AddPage(const QString& name, QSize size,
                                                           const std::function<void(QImage&)>& paint) {
  QImage page(size, QImage::Format_RGB32);
  page.fill(Qt::white);
  if (paint) paint(page);
  const QString path = Work(QStringLiteral("files/normalpic/") + name);
  // Saved at quality 100, the same quality the tests use for their expected page.
  lc::SavePicture(page, path, 100);
  auto step = std::make_shared<lc::TStepItems>();
  step->FPath = path;
  FStepList.AddStep(step);
  FPageList.push_back({path, name});
  return step;
}

TRenderPassTarget RenderPassFixture::Target() {
  TRenderPassTarget target{FStepList,
                           *FView,
                           FThumbList,
                           Work(QStringLiteral("files/modepic")),
                           Work(QStringLiteral("files/attachment")),
                           Work(QStringLiteral("files/backgroundmusic")),
                           Work(QStringLiteral("files/logo")),
                           Work(QStringLiteral("files/userconfig")),
                           FProgramFolder,
                           FSettings,
                           FPageList,
                           FAttachments,
                           &FMainWindow,
                           {},
                           {},
                           {}};
  // Stand-ins for the page list's lookup and the main window's folder copy.
  target.FindStep = [this](const QString& fileName) -> std::shared_ptr<lc::TStepItems> {
    // The first step whose path equals fileName exactly, or nullptr when none does.
    for (const auto& step : FStepList.FSteps)
      if (step->FPath == fileName) return step;
    return nullptr;
  };
  // Copies every file under source into targetFolder/<source's folder name>, keeping sub-folders.
  // For example, source ".../files/logo" and target ".../Preview/files" give
  // ".../Preview/files/logo/logo.jpg". It returns an empty string on success, or a message naming
  // the first file that could not be copied.
  target.CopyFolder = [](const QString& source, const QString& targetFolder) {
    const QDir from(source);
    const QString to = QDir(targetFolder).filePath(from.dirName());
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      const QString copy = QDir(to).filePath(from.relativeFilePath(file));
      QDir().mkpath(QFileInfo(copy).path());
      // QFile::copy does not overwrite, so an earlier copy is removed first.
      QFile::remove(copy);
      if (!QFile::copy(file, copy)) return QStringLiteral("Cannot copy \"%1\"").arg(file);
    }
    // Creates the destination even when source holds no files.
    QDir().mkpath(to);
    return QString();
  };
  return target;
}

// QImageReader gives the size from the file without loading the whole picture.
QSize FileSize(const QString& path) { return QImageReader(path).size(); }
