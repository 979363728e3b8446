#include "book_fixture.h"
#include "viewer_harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct AddressCase {
  const char* fragment;  // the address the book is opened with, after "#"
  int page;              // the page shown
  const char* hash;      // the address's fragment afterwards
};

// The address names the page read: one that names no page of the book opens the first
// page and is put right, so the address always says what the reader sees.
TEST(BookAddress, AnAddressNamingNoPageOfTheBookIsCorrectedToThePageShown) {
  BookFixture book(NumberedBook(12, false));
  const AddressCase cases[] = {
      {"page=0", 1, "#page=1"},
      {"page=13", 1, "#page=1"},
      {"page=abc", 1, "#page=1"},
      {"page=-2", 1, "#page=1"},
      {"page=05", 5, "#page=5"},
      {"page=12", 12, "#page=12"},
      {"", 1, ""},
  };
  for (const AddressCase& c : cases) {
    ViewerHarness viewer;
    QUrl url = QUrl::fromLocalFile(book.htmlPath());
    if (*c.fragment) url.setFragment(QString::fromLatin1(c.fragment));
    ASSERT_TRUE(viewer.LoadUrl(url));
    ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
    EXPECT_EQ(viewer.Eval("LeafcastViewer.state().page").toInt(), c.page) << c.fragment;
    EXPECT_EQ(viewer.Eval("location.hash").toString().toStdString(), c.hash) << c.fragment;
    EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
  }
}

// The reader edits the address while reading: a page of the book is turned to, anything
// else leaves the book where it is and the address is put right; the bare address is the
// first page, as opening it shows.
TEST(BookAddress, AnAddressChangedWhileReadingTurnsToItsPageOrIsPutRight) {
  BookFixture book(NumberedBook(12, false));
  ViewerHarness viewer;
  QUrl url = QUrl::fromLocalFile(book.htmlPath());
  url.setFragment(QStringLiteral("page=4"));
  ASSERT_TRUE(viewer.LoadUrl(url));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer.Eval("LeafcastViewer.pause()");
  struct Step {
    const char* typed;
    int page;
    const char* hash;
  };
  for (const Step& step : {Step{"#page=abc", 4, "#page=4"}, Step{"#page=99", 4, "#page=4"},
                           Step{"#page=0", 4, "#page=4"}, Step{"#page=7", 7, "#page=7"}, Step{"#", 1, ""}}) {
    // Once the change has been told to the page (its listener set after the book's), the
    // book has answered it.
    viewer.Eval(QStringLiteral("window.told = false;"
                               "addEventListener('hashchange', function () { told = true; }, {once: true});"
                               "location.hash = '%1'")
                    .arg(QString::fromLatin1(step.typed)));
    EXPECT_TRUE(viewer.WaitFor("told && !LeafcastViewer.state().transitioning"));
    EXPECT_EQ(viewer.Eval("LeafcastViewer.state().page").toInt(), step.page) << step.typed;
    EXPECT_EQ(viewer.Eval("location.hash").toString().toStdString(), step.hash) << step.typed;
  }
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

}  // namespace
