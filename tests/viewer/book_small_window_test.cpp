#include "book_fixture.h"
#include "viewer_harness.h"

#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool DrawerShown(ViewerHarness& viewer) {
  return viewer.Eval("document.querySelector('.lcv-side').getClientRects().length > 0").toBool();
}

enum class Close { ChooseAPage, Escape, TapOutside };

// On a phone the side panel is a drawer over the page: choosing a page in it, Escape and a
// tap beside it close it; the tap beside it turns nothing.
TEST(BookOnAPhone, TheSlideDrawerClosesOnAChoiceOnEscapeAndOnATapBesideIt) {
  BookFixture book(NumberedBook(12, true));
  ViewerHarness viewer(QSize(390, 844));
  ASSERT_TRUE(viewer.LoadUrl(QUrl::fromLocalFile(book.htmlPath())));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer.Eval("LeafcastViewer.pause()");
  ASSERT_TRUE(viewer.WaitFor("!LeafcastViewer.state().transitioning"));
  ASSERT_FALSE(DrawerShown(viewer));

  struct Case {
    Close how;
    const char* name;
    int page;  // the page read afterwards (page 1 before)
  };
  for (const Case& c : {Case{Close::ChooseAPage, "choosing page 5", 5}, Case{Close::Escape, "Escape", 5},
                        Case{Close::TapOutside, "a tap beside the drawer", 5}}) {
    viewer.Click(".lcv-slides-button");
    ASSERT_TRUE(viewer.WaitFor("document.querySelector('.lcv-side').getClientRects().length > 0")) << c.name;
    EXPECT_EQ(viewer.Eval("document.querySelector('.lcv-slides-button').getAttribute('aria-expanded')").toString(),
              "true");
    switch (c.how) {
      case Close::ChooseAPage:
        SaveScreenshot(viewer.Grab(), "phone_drawer_open");
        viewer.Click(".lcv-slide-button[data-index=\"4\"]");
        break;
      case Close::Escape:
        viewer.Key(Qt::Key_Escape);
        break;
      case Close::TapOutside: {
        // Near the page's left edge, where a tap on the open page turns it back.
        const QVariantMap box = viewer.Eval("LeafcastViewer.pageBox()").toMap();
        viewer.ClickAt(QPoint(box["left"].toInt() + 12, box["top"].toInt() + box["height"].toInt() / 2));
        break;
      }
    }
    EXPECT_TRUE(viewer.WaitFor("!LeafcastViewer.state().transitioning"));
    EXPECT_TRUE(viewer.WaitFor("document.querySelector('.lcv-side').getClientRects().length === 0"))
        << c.name << " left the drawer open";
    EXPECT_FALSE(DrawerShown(viewer)) << c.name << " left the drawer open";
    EXPECT_EQ(viewer.Eval("document.querySelector('.lcv-slides-button').getAttribute('aria-expanded')").toString(),
              "false");
    EXPECT_EQ(viewer.Eval("LeafcastViewer.state().page").toInt(), c.page) << c.name;
    // The focus is not lost with the drawer: it is back on the button that opens it (a tap
    // beside the drawer puts it where the tap was).
    if (c.how != Close::TapOutside) {
      EXPECT_EQ(viewer.Eval("document.activeElement.getAttribute('aria-label')").toString(), "Slides") << c.name;
    }
  }
  SaveScreenshot(viewer.Grab(), "phone_drawer_closed");
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

struct PlayerCase {
  const char* name;
  bool upright;
  int page;  // the page opened (upright pages then lie as a spread)
  bool notes;
};

// In the player's default window (800 x 600) the pages in view take the larger share of
// the window; the side panel is a drawer behind the Slides button.
TEST(BookInThePlayersWindow, ThePagesTakeTheLargerShareOfTheDefaultWindow) {
  for (const PlayerCase& c :
       {PlayerCase{"landscape pages", false, 1, false}, PlayerCase{"upright pages, a spread", true, 2, false},
        PlayerCase{"landscape pages with notes", false, 1, true}}) {
    BookOptions options = NumberedBook(8, c.upright);
    if (c.notes) {
      for (FixturePage& page : options.pages) page.notes = QStringLiteral("What the presenter says about this page.");
    }
    BookFixture book(options);
    ViewerHarness viewer(QSize(800, 600));
    ASSERT_TRUE(viewer.LoadHosted(book.folder(), "Presenter.js"));
    ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
    viewer.Eval("LeafcastViewer.pause(); LeafcastViewer.goTo(" + QString::number(c.page) + ")");
    ASSERT_TRUE(viewer.WaitFor("!LeafcastViewer.state().transitioning"));
    const QVariantMap box = viewer.Eval("LeafcastViewer.pageBox()").toMap();
    const double share = box["width"].toDouble() * box["height"].toDouble() / (800.0 * 600.0);
    std::printf("%s: the pages take %.0f %% of the window\n", c.name, share * 100);
    EXPECT_GT(share, 0.5) << c.name << ": the pages are " << box["width"].toInt() << " x " << box["height"].toInt();
    EXPECT_FALSE(DrawerShown(viewer)) << c.name;
    EXPECT_TRUE(viewer.Eval("document.querySelector('.lcv-slides-button').getClientRects().length > 0").toBool())
        << c.name;
    SaveScreenshot(
        viewer.Grab(),
        QStringLiteral("player_800x600_%1%2").arg(c.upright ? "upright" : "landscape").arg(c.notes ? "_notes" : ""));
    EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
  }
}

}  // namespace
