#include "book_fixture.h"
#include "viewer_harness.h"

#include <QPageLayout>
#include <QPageSize>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ctrl+P on a book prints its pages, one to a sheet, without the viewer around them. The
// engine prints to PDF where a browser would open its print dialog.
TEST(BookPrint, CtrlPPrintsEveryPageOfTheBookOneToASheet) {
  BookOptions options = NumberedBook(4, false);
  BookFixture book(options);
  ViewerHarness viewer(QSize(1100, 720));
  QByteArray pdf;
  bool printed = false;
  QWebEnginePage* page = viewer.view().page();
  QObject::connect(page, &QWebEnginePage::printRequested, page, [&]() {
    page->printToPdf(
        [&](const QByteArray& data) {
          pdf = data;
          printed = true;
        },
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  });
  ASSERT_TRUE(viewer.LoadUrl(QUrl::fromLocalFile(book.htmlPath())));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer.Eval("LeafcastViewer.pause()");
  QWidget* keys = viewer.view().focusProxy() ? viewer.view().focusProxy() : &viewer.view();
  keys->setFocus();
  QTest::keyClick(keys, Qt::Key_P, Qt::ControlModifier);
  for (int waited = 0; !printed && waited < 20000; waited += 50) viewer.Wait(50);
  ASSERT_TRUE(printed) << "Ctrl+P printed nothing";
  ASSERT_FALSE(pdf.isEmpty());

  std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
  ASSERT_TRUE(document);
  ASSERT_EQ(document->numPages(), 4);
  for (int i = 0; i < document->numPages(); ++i) {
    std::unique_ptr<Poppler::Page> sheet = document->page(i);
    ASSERT_TRUE(sheet);
    const QImage image = sheet->renderToImage(40, 40);
    ASSERT_FALSE(image.isNull());
    if (i == 1) SaveScreenshot(image, "printed_page_2");
    // The page's own picture in the middle of its sheet...
    const QColor middle = image.pixelColor(image.rect().center());
    const QColor colour = options.pages[i].colour;
    EXPECT_NEAR(middle.red(), colour.red(), 45) << "sheet " << i + 1;
    EXPECT_NEAR(middle.green(), colour.green(), 45) << "sheet " << i + 1;
    EXPECT_NEAR(middle.blue(), colour.blue(), 45) << "sheet " << i + 1;
    // ...on white paper: no header, no bar, no dark viewer around it.
    for (const QPoint corner : {QPoint(3, 3), QPoint(image.width() - 4, 3), QPoint(3, image.height() - 4),
                                QPoint(image.width() - 4, image.height() - 4)}) {
      EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white)) << "sheet " << i + 1;
    }
  }
  // The viewer on screen is as it was.
  EXPECT_TRUE(viewer.Eval("getComputedStyle(document.querySelector('.lcv-bar')).display !== 'none'").toBool());
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

}  // namespace
