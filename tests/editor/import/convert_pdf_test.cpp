#include "editor/import/convert_pdf.h"

#include "editor/import/page_images.h"
#include "editor/import/progress_window.h"
#include "fake_renderer_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QProgressBar>

#include <functional>
#include <limits>

namespace {

using namespace std::chrono_literals;

// A main window that takes drops, so a refused drop can be told from one it never wanted.
class MainWindow : public QMainWindow {
public:
    MainWindow()
    {
        open = new QAction("Import PDF", this);
        addAction(open);
        spare = new QAction("Spare", this);
        spare->setEnabled(false);
        addAction(spare);
        setAcceptDrops(true);
        show();
    }
    QAction* open;
    QAction* spare;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
};

class ConvertPdfTest : public FakeRendererTest {
protected:
    void TearDown() override { FreeProgressWindow(); }

    TConvertPdfContext Context(int pages, QString renderer = {})
    {
        TConvertPdfContext context;
        context.NormalPicDir = OutputFolder();
        context.RendererPath = renderer.isEmpty() ? FakePath() : renderer;
        context.PageCount = [pages](const QString&) { return pages; };
        context.MainWindow = &window_;
        context.Timeouts = {2s, 2s};
        return context;
    }

    // Runs `step` after each page, when the progress bar moves.
    void OnEachPage(std::function<void(int)> step)
    {
        TfrmProgress* progress = ObtainProgressWindow(&window_);
        QObject::connect(progress->pbImport, &QProgressBar::valueChanged, progress, [step](int value) {
            if (value > 0)
                step(value);
        });
    }

    // What the import lists after the conversion: the ".jpg" files, in page order.
    QStringList PagePictures() const
    {
        QStringList names;
        for (const QString& path : ListPageImages(OutputFolder()))
            names << QFileInfo(path).fileName();
        return names;
    }

    static QStringList Numbered(int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("%1.jpg").arg(i);
        return names;
    }

    MainWindow window_;
};

TEST_F(ConvertPdfTest, EveryPageBecomesAPictureInPageOrder)
{
    QList<int> progress;
    OnEachPage([&](int value) { progress << value; });
    ConvertPdf(PdfPath(), Context(12));
    EXPECT_EQ(PagePictures(), Numbered(12));
    EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(frmProgress(), nullptr);
}

// A close seen after page 3 of 10 still lets page 4 through, then ends the job; the hidden
// window is kept and serves the next conversion.
TEST_F(ConvertPdfTest, ClosingTheProgressWindowCancels)
{
    TfrmProgress* seen = nullptr;
    OnEachPage([&](int value) {
        seen = frmProgress();
        if (value == 3)
            frmProgress()->close();
    });
    ConvertPdf(PdfPath(), Context(10));
    EXPECT_EQ(PagePictures(), Numbered(4));
    ASSERT_NE(frmProgress(), nullptr);
    EXPECT_FALSE(frmProgress()->isVisible());
    EXPECT_EQ(frmProgress()->lblCaption->text(), "page 3 of 10");
    EXPECT_EQ(Messages().mid(Messages().size() - 3),
              (QStringList{"sent 3236 w=4 l=0", "sent 3238 w=0 l=0", "posted 3246 w=0 l=0"}));

    TfrmProgress* first = frmProgress();
    NewFolder();
    ConvertPdf(PdfPath(), Context(2));
    EXPECT_EQ(seen, first);
    EXPECT_EQ(PagePictures(), Numbered(2));
    EXPECT_EQ(frmProgress(), nullptr);
}

// The page count comes from the file; a count no file really has costs no memory and the
// user can still stop the job.
TEST_F(ConvertPdfTest, AbsurdPageCountCanBeCancelled)
{
    OnEachPage([](int value) {
        if (value == 2)
            frmProgress()->close();
    });
    ConvertPdf(PdfPath(), Context(std::numeric_limits<int>::max()));
    EXPECT_EQ(PagePictures(), Numbered(3));
}

TEST_F(ConvertPdfTest, NoPagesMeansNoPageRequests)
{
    ConvertPdf(PdfPath(), Context(0));
    EXPECT_TRUE(PagePictures().isEmpty());
    EXPECT_EQ(frmProgress(), nullptr);
    EXPECT_EQ(Messages().mid(4), (QStringList{"sent 3235 w=0 l=0", "sent 3238 w=0 l=0", "posted 3246 w=0 l=0"}));
}

TEST_F(ConvertPdfTest, BlankPathDoesNothing)
{
    ConvertPdf(" \t", Context(3));
    EXPECT_TRUE(Arguments().isEmpty());
    EXPECT_EQ(frmProgress(), nullptr);
}

// Whatever goes wrong, the conversion ends without an error escaping, with the pages that
// were written, no progress window left on screen and no renderer left running.
TEST_F(ConvertPdfTest, RendererTroubleEndsTheConversionQuietly)
{
    struct Case {
        const char* name;
        QString script;
        bool missing;
        int pages;
    };
    const Case cases[] = {
        {"missing", "", true, 0},
        {"never ready", "report=5", false, 0},
        {"dies on page 2", "die-on-page=2", false, 1},
        {"hangs on page 2", "hang-on-page=2", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFolder();
        Script(c.script);
        ASSERT_NO_THROW(
            ConvertPdf(PdfPath(), Context(5, c.missing ? QDir(OutputFolder()).filePath("none/renderer") : QString())));
        EXPECT_EQ(PagePictures(), Numbered(c.pages));
        EXPECT_TRUE(!frmProgress() || !frmProgress()->isVisible());
        if (!c.missing) {
            EXPECT_TRUE(Reaped(FakePid()));
        }
    }
}

// Pictures of an earlier conversion that failed do not become pages of this one; files that
// are no page pictures are left alone.
TEST_F(ConvertPdfTest, LeftoverPicturesAreNotTakenForNewPages)
{
    for (const char* name : {"5.jpg", "12.JPG", "old.jpg", "notes.txt"}) {
        QFile file(QDir(OutputFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ConvertPdf(PdfPath(), Context(2));
    EXPECT_EQ(PagePictures(), Numbered(2));
    EXPECT_TRUE(QFile::exists(QDir(OutputFolder()).filePath("old.jpg")));
    EXPECT_TRUE(QFile::exists(QDir(OutputFolder()).filePath("notes.txt")));
}

// Handling events between pages must not let the user start another import, drop a file or
// close the window under the running one; afterwards all works as before.
TEST_F(ConvertPdfTest, CommandsAreBlockedWhileConverting)
{
    auto dropTaken = [this] {
        QMimeData data;
        data.setText("x");
        QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(&window_, &event);
        return event.isAccepted();
    };
    int checked = 0;
    OnEachPage([&](int) {
        EXPECT_FALSE(window_.open->isEnabled());
        EXPECT_FALSE(dropTaken());
        EXPECT_FALSE(window_.close());
        EXPECT_TRUE(window_.isVisible());
        ++checked;
    });
    ConvertPdf(PdfPath(), Context(2));
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(window_.open->isEnabled());
    EXPECT_FALSE(window_.spare->isEnabled());
    EXPECT_TRUE(dropTaken());
    EXPECT_TRUE(window_.close());
}

}  // namespace
