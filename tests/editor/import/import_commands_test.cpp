// Import PDF and dropped PDFs in the main window, with the page renderer in the program
// folder: the scripted stand-in, or the real one where the pictures matter.
#include "tests/editor/main_window_fixture.h"

#include "common/ui_strings.h"
#include "editor/import/progress_window.h"
#include "editor/import/renderer_protocol.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"
#include "tests/renderer/test_pdf.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>
#include <QtTest/QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const QList<QColor> kColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

class ImportCommandsTest : public MainWindowFixture {
protected:
  void SetUp() override {
    common::UiStrings[38] = "Replace the book?";
    InstallRenderer(FAKE_RENDERER);
    Start();
    FForm->show();
  }

  void TearDown() override { FreeProgressWindow(); }

  void InstallRenderer(const char* program) {
    const fs::path target = fs::path(AppDir()) / renderer_protocol::kRendererFileName;
    fs::copy_file(program, target, fs::copy_options::overwrite_existing);
  }

  // A PDF of `pages` pages in a folder of documents outside the program's own.
  QString MakePdf(const std::string& name, int pages) {
    const std::string path = FTemp / ("docs/" + name);
    fs::create_directories(fs::path(path).parent_path());
    QList<QColor> colours;
    for (int i = 0; i < pages; ++i)
      colours << kColours[i % kColours.size()];
    EXPECT_TRUE(WriteTestPdf(QString::fromStdString(path), colours));
    return QString::fromStdString(path);
  }

  void Import(const QString& pdf) {
    FDialogs.OpenAnswers.push_back({pdf});
    Form().actOpenPDF->trigger();
  }

  // Drops the files on the window and lets the window handle the drop.
  void Drop(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
      urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(FForm.get(), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(FForm.get(), &drop);
    QCoreApplication::processEvents();
  }

  Tfrmleafcast& Form() { return *FForm; }

  // The pages of the book by their picture names; the thumbnails must agree.
  QStringList Pictures() {
    QStringList names;
    for (int i = 0; i < Form().FStepList.StepCount(); ++i) {
      const QString path = Form().FStepList.GetStep(i)->FPath;
      EXPECT_EQ(Form().ievMleft->imageFileName(i), path);
      names << QFileInfo(path).fileName();
    }
    EXPECT_EQ(Form().ievMleft->imageCount(), Form().FStepList.StepCount());
    return names;
  }

  static QStringList Numbered(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
      names << QStringLiteral("%1.jpg").arg(i);
    return names;
  }

  QStringList Asked() const {
    QStringList asked;
    for (const ScriptedDialogs::Asked& question : FDialogs.Log)
      asked << (question.What == ScriptedDialogs::Kind::OpenFile ? QStringLiteral("open file") : question.Text);
    return asked;
  }

  ScopedEnv FScript{"FAKE_RENDERER_SCRIPT", nullptr};
  ScopedEnv FLog{"FAKE_RENDERER_LOG", (FTemp / "renderer.log").c_str()};
};

} // namespace

TEST_F(ImportCommandsTest, EveryPageOfTheFileBecomesAPageInPageOrder) {
  Import(MakePdf("twelve.pdf", 12));
  EXPECT_EQ(Pictures(), Numbered(12)); // 10, 11 and 12 come after 9
  for (int i = 0; i < 12; ++i) {
    const auto step = Form().FStepList.GetStep(i);
    EXPECT_EQ(Form().ievMleft->item(i).infoText, QStringLiteral("page %1").arg(i + 1));
    EXPECT_EQ(QFileInfo(step->FPath).absolutePath(), Form().FNormalPicDir);
    EXPECT_EQ(step->FEffectIndex, 1);
    EXPECT_EQ(step->FRetainTime, 3);
    EXPECT_EQ(step->FTransitionTime, 2);
    EXPECT_TRUE(step->FPlayName.isEmpty());
    EXPECT_EQ(step->FPlayTime, 0);
    EXPECT_TRUE(step->FDescription.isEmpty());
  }
  // Page 1 is shown and the page commands are there.
  EXPECT_EQ(Form().FCurrentStep, Form().FStepList.GetStep(0));
  EXPECT_EQ(Form().FCurrentImage, Form().FStepList.GetStep(0)->FPath);
  EXPECT_EQ(Form().lblSlide->text(), "Page 1 of 12");
  EXPECT_TRUE(Form().actPublish->isEnabled());
  EXPECT_TRUE(Form().actLine->isEnabled());
  EXPECT_TRUE(Form().actOpenPDF->isEnabled());

  ASSERT_EQ(FDialogs.Log.size(), 1u); // an empty book is replaced without a question
  EXPECT_EQ(FDialogs.Log[0].File.Filter, "PDF File|*.pdf");
  EXPECT_EQ(frmProgress(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A close of the progress window seen after page 3 of 10 still lets page 4 through.
TEST_F(ImportCommandsTest, ClosingTheProgressWindowKeepsThePagesSoFar) {
  TfrmProgress* progress = ObtainProgressWindow(FForm.get());
  QObject::connect(progress->pbImport, &QProgressBar::valueChanged, progress, [](int value) {
    if (value == 3)
      frmProgress()->close();
  });
  Import(MakePdf("ten.pdf", 10));
  EXPECT_EQ(Pictures(), Numbered(4));
  EXPECT_EQ(Form().lblSlide->text(), "Page 1 of 4");
  ASSERT_EQ(frmProgress(), progress);
  EXPECT_FALSE(progress->isVisible());
}

TEST_F(ImportCommandsTest, ABookWithPagesIsReplacedOnlyOnYes) {
  struct Case {
    const char* name;
    MessageAnswer answer;
    bool chooseFile;
    QStringList asked;
    QStringList pictures;
  };
  const Case cases[] = {
      {"no", MessageAnswer::No, true, {"Replace the book?"}, Numbered(3)},
      {"yes, then no file", MessageAnswer::Yes, false, {"Replace the book?", "open file"}, {}},
      {"yes and a file", MessageAnswer::Yes, true, {"Replace the book?", "open file"}, Numbered(2)},
  };
  const QString three = MakePdf("three.pdf", 3);
  const QString two = MakePdf("two.pdf", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import(three);
    ASSERT_EQ(Pictures(), Numbered(3));
    const QString stray = Form().FAttachDir + "/stray.txt";
    WriteFile(stray.toStdString(), "of the old book");
    Form().FModified = true;
    Form().setWindowTitle("Leafcast - old.xml");
    QGuiApplication::setApplicationDisplayName("Leafcast - old.xml");
    FDialogs.Log.clear();
    FDialogs.OpenAnswers.clear();

    FDialogs.MessageAnswers.push_back(c.answer);
    if (c.chooseFile)
      FDialogs.OpenAnswers.push_back({two});
    Form().actOpenPDF->trigger();

    EXPECT_EQ(Asked(), c.asked);
    EXPECT_EQ(Pictures(), c.pictures);
    const bool replaced = c.answer == MessageAnswer::Yes;
    EXPECT_EQ(QFileInfo::exists(stray), !replaced);
    EXPECT_EQ(Form().FModified, !replaced);
    EXPECT_EQ(Form().windowTitle(), replaced ? "Leafcast" : "Leafcast - old.xml");
    EXPECT_EQ(Form().lblSlide->text(), QStringLiteral("Page %1 of %2").arg(c.pictures.isEmpty() ? 0 : 1).arg(c.pictures.size()));
    EXPECT_EQ(Form().actPublish->isEnabled(), !c.pictures.isEmpty());
    EXPECT_TRUE(QDir(Form().FNormalPicDir).exists());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), Form().windowTitle());
    EXPECT_EQ(FDialogs.Log[0].Caption, "Leafcast - old.xml");
    EXPECT_EQ(FDialogs.Log[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(FDialogs.Log[0].Icon, MessageIcon::Question);

    // Back to an empty book for the next case.
    FDialogs.OpenAnswers.clear();
    if (Form().ievMleft->imageCount() > 0) {
      FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
      Form().actOpenPDF->trigger();
    }
    ASSERT_EQ(Form().FStepList.StepCount(), 0);
  }
}

TEST_F(ImportCommandsTest, ADropImportsTheFirstPdfDropped) {
  const QString two = MakePdf("two.pdf", 2);
  const QString three = MakePdf("THREE.PDF", 3);
  const QString notes = QString::fromStdString(FTemp / "docs/notes.txt");
  const QString noExtension = QString::fromStdString(FTemp / "docs/readme");
  const QString shortExtension = QString::fromStdString(FTemp / "docs/x.pd");
  const QString folder = QString::fromStdString(FTemp / "docs/folder.pdf");
  const QString missing = QString::fromStdString(FTemp / "docs/missing.pdf");
  for (const QString& path : {notes, noExtension, shortExtension})
    WriteFile(path.toStdString(), "%PDF-1.4\n");
  fs::create_directories(folder.toStdString());

  struct Case {
    const char* name;
    QStringList dropped;
    QStringList pictures;
  };
  const Case cases[] = {
      {"pdf", {two}, Numbered(2)},
      {"upper-case extension", {three}, Numbered(3)},
      {"two pdfs", {three, two}, Numbered(3)},
      {"a pdf after another file", {notes, two}, Numbered(2)},
      {"text file", {notes}, {}},
      {"no extension", {noExtension}, {}},
      {"part of the extension", {shortExtension}, {}},
      {"folder", {folder}, {}},
      {"missing file", {missing}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drop(c.dropped);
    EXPECT_EQ(Pictures(), c.pictures);
    EXPECT_TRUE(FDialogs.Log.empty()); // nothing to replace, nothing to choose
    if (!c.pictures.isEmpty()) {
      FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
      Form().actOpenPDF->trigger();
      FDialogs.Log.clear();
    }
    ASSERT_EQ(Form().FStepList.StepCount(), 0);
  }
}

// The question comes before the dropped files are looked at.
TEST_F(ImportCommandsTest, ADropOnABookAsksEvenWhenNothingIsAPdf) {
  Import(MakePdf("two.pdf", 2));
  const QString notes = QString::fromStdString(FTemp / "docs/notes.txt");
  WriteFile(notes.toStdString(), "notes");
  FDialogs.Log.clear();

  FDialogs.MessageAnswers.push_back(MessageAnswer::No);
  Drop({notes});
  EXPECT_EQ(Asked(), QStringList{"Replace the book?"});
  EXPECT_EQ(Pictures(), Numbered(2));

  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  Drop({notes});
  EXPECT_EQ(Asked(), (QStringList{"Replace the book?", "Replace the book?"}));
  EXPECT_TRUE(Pictures().isEmpty());
  EXPECT_FALSE(Form().lbdemo->isHidden());
}

// A drop taken just before a conversion started is handled while the conversion lets
// events through; it must not start a second import inside the first.
TEST_F(ImportCommandsTest, ADropThatArrivesDuringAConversionIsLeftOut) {
  const QString two = MakePdf("two.pdf", 2);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(two)});
  TfrmProgress* progress = ObtainProgressWindow(FForm.get());
  bool dropped = false;
  QObject::connect(progress->pbImport, &QProgressBar::valueChanged, progress, [&](int value) {
    if (value == 1 && !dropped) {
      dropped = true;
      Form().WMDropFiles(&data);
    }
  });
  Import(MakePdf("five.pdf", 5));
  ASSERT_TRUE(dropped);
  QCoreApplication::processEvents();
  EXPECT_EQ(Pictures(), Numbered(5));
  EXPECT_EQ(Asked(), QStringList{"open file"});
}

TEST_F(ImportCommandsTest, WithoutARendererTheBookStaysEmptyAndNothingIsSaid) {
  fs::remove(fs::path(AppDir()) / renderer_protocol::kRendererFileName);
  Import(MakePdf("three.pdf", 3));
  EXPECT_TRUE(Pictures().isEmpty());
  EXPECT_EQ(Asked(), QStringList{"open file"});
  EXPECT_TRUE(!frmProgress() || !frmProgress()->isVisible());
  EXPECT_TRUE(Form().actOpenPDF->isEnabled());
}

// The real renderer: each page's picture is the page of the file.
TEST_F(ImportCommandsTest, TheRendererDrawsEachPageOfTheFile) {
  InstallRenderer(REAL_RENDERER);
  Import(MakePdf("colours.pdf", 3));
  ASSERT_EQ(Pictures(), Numbered(3));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Form().ievMleftImageSelect(i);
    const QImage& picture = Form().ievPreview->document().picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(double(picture.width()) / picture.height(), 2.0, 0.05); // the pages are 200 x 100 points
    const QColor centre = picture.pixelColor(picture.rect().center());
    const QColor wanted = kColours[i];
    EXPECT_NEAR(centre.red(), wanted.red(), 24);
    EXPECT_NEAR(centre.green(), wanted.green(), 24);
    EXPECT_NEAR(centre.blue(), wanted.blue(), 24);
    EXPECT_FALSE(Form().ievMleft->item(i).picture.isNull());
  }
}

namespace {

// What the editor view paints: the colour at the middle of its page picture (invalid for
// no picture) and whether the demo label lay over it.
class ViewWatch : public QObject {
public:
  struct Painted {
    QColor Page;
    bool Demo;
  };
  explicit ViewWatch(Tfrmleafcast& form) : FForm(form) { form.ievPreview->viewport()->installEventFilter(this); }
  ~ViewWatch() override { FForm.ievPreview->viewport()->removeEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const QImage& picture = FForm.ievPreview->document().picture();
      Log.push_back({picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center()),
                     FForm.lbdemo->isVisible()});
    }
    return false;
  }

  std::vector<Painted> Log;

private:
  Tfrmleafcast& FForm;
};

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

} // namespace

// While the pages go in, the view shows the first page once it exists and nothing else,
// and the demo label is gone from it.
TEST_F(ImportCommandsTest, WhileThePagesGoInTheViewShowsTheFirstPageOnly) {
  InstallRenderer(REAL_RENDERER);
  const QString pdf = MakePdf("colours.pdf", 5);
  ViewWatch watch(Form());
  Import(pdf);
  ASSERT_EQ(Pictures(), Numbered(5));
  bool firstPageShown = false;
  for (const ViewWatch::Painted& painted : watch.Log) {
    if (!painted.Page.isValid())
      continue;
    EXPECT_TRUE(Near(painted.Page, kColours[0])) << painted.Page.name().toStdString();
    EXPECT_FALSE(painted.Demo);
    firstPageShown = true;
  }
  EXPECT_TRUE(firstPageShown);
  EXPECT_FALSE(Form().lbdemo->isVisible());
  EXPECT_TRUE(Form().ievPreview->viewport()->updatesEnabled());
}

// A file the reader cannot read counts as one page, which the renderer cannot draw either.
TEST_F(ImportCommandsTest, AFileThatIsNoPdfGivesNoPages) {
  InstallRenderer(REAL_RENDERER);
  const QString text = QString::fromStdString(FTemp / "docs/letter.pdf");
  WriteFile(text.toStdString(), "Dear reader,\nthis is no PDF.\n");
  Import(text);
  EXPECT_TRUE(Pictures().isEmpty());
  EXPECT_EQ(Asked(), QStringList{"open file"});
  EXPECT_EQ(Form().lblSlide->text(), "Page 0 of 0");
}
