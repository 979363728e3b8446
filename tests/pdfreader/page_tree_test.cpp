/*
 * Tests the page tree over an in-memory store. The fixture's handlers resolve references from a
 * number-to-object map, count every lookup, and give each object the tree creates a fresh number.
 * The tests build trees from text, then check several things: counting and finding pages by
 * /Count, walks that end on cycles and deep nesting, how selecting a page rewrites its /Contents
 * into an array holding a marked stream, where resources come from, and the decrypt notification.
 * A tree that has pages already selects page 1 when it is constructed, so tests see those side
 * effects without calling SetCurrentPage.
 */
#include "pdfreader/pdf_page_tree.h"

#include <gtest/gtest.h>

#include <map>

namespace pdfreader {
namespace {

// A store whose references resolve to objects parsed from text by number, and whose new
// objects get the next free numbers.
class PageTreeTest : public testing::Test {
 protected:
  PageTreeTest() {
    // Each resolution is counted per object number, so a test can clear `lookups` and prove a walk
    // never touched an object. A number that is not defined resolves to nullptr.
    store.LookupHandler = [this](TPDFIndRef*, std::int32_t number, std::int32_t) -> TPDFObject* {
      ++lookups[number];
      const auto it = objects.find(number);
      return it != objects.end() ? it->second : nullptr;
    };
    // New objects get numbers from nextNumber upward and generation 0. They go into `objects` so
    // that later lookups and the test can reach them.
    store.NewObjectHandler = [this](void*, TPDFObject* object, std::int32_t& number, std::int32_t& generation) {
      number = nextNumber++;
      generation = 0;
      objects[number] = object;
    };
  }
  // Defining a number again replaces its map entry, which is how tests reshape a tree between
  // cases.
  TPDFObject* Define(std::int32_t number, const std::string& text) {
    TPDFObject* object = store.ParseText(text);
    objects[number] = object;
    return object;
  }
  TPDFDictionary* Dict(std::int32_t number) { return As<TPDFDictionary>(objects.at(number)); }
  // The body is `size` bytes of 'x', which lets tests control stream length and recognise the body
  // in painter text.
  TPDFStream* StreamObject(std::int32_t number, const std::string& dict, std::size_t size) {
    TPDFStream* stream = store.NewStream(std::string(size, 'x'));
    stream->SetDictionary(As<TPDFDictionary>(store.ParseText(dict)));
    objects[number] = stream;
    return stream;
  }
  // Root 1 with two kids of six pages each: 2 (pages 10..15) and 3 (pages 20..25).
  void TwelvePages() {
    Define(1, "<< /Type /Pages /Count 12 /Kids [2 0 R 3 0 R] >>");
    Define(2, "<< /Type /Pages /Count 6 /Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>");
    Define(3, "<< /Type /Pages /Count 6 /Kids [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R] >>");
    for (int n : {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25}) Define(n, "<< /Type /Page >>");
  }
  TPDFStructure store;
  std::map<std::int32_t, TPDFObject*> objects;
  std::map<std::int32_t, int> lookups;
  // Far above any number the tests define, so created objects never collide: the first gets
  // 1000000, the next 1000001.
  std::int32_t nextNumber = 1000000;
};

TEST_F(PageTreeTest, CountsByTheRootAndSkipsSubtrees) {
  TwelvePages();
  TPDFPageTree tree(Dict(1), nullptr);
  EXPECT_EQ(tree.PageTreeCount(), 12);
  EXPECT_EQ(tree.CurrentPage(), 1);
  lookups.clear();
  // The first kid's /Count 6 covers pages 1..6, so the walk jumps over it. Page 7 is then the
  // first kid of object 3, which is object 20.
  EXPECT_EQ(tree.FindPage(7), Dict(20));
  EXPECT_EQ(lookups.count(10), 0u);  // the first kid's pages were skipped by its /Count
  EXPECT_EQ(tree.Parent(), Dict(3));
  EXPECT_EQ(tree.LastObjectNumber(), 20);
  EXPECT_EQ(tree.FindPage(12), Dict(25));
  // 13 is above the root's /Count 12 and 0 is below 1, so both find no page.
  EXPECT_EQ(tree.FindPage(13), nullptr);
  EXPECT_EQ(tree.FindPage(0), nullptr);
}

TEST_F(PageTreeTest, CountValues) {
  const struct {
    const char* count;
    std::int32_t pages;
  } cases[] = {{"3 0 R", 3}, {"-2", 0}, {"/Name", 0}, {"2.5", 2}, {"3.5", 4}};
  for (const auto& c : cases) {
    // Object 3 is the target of the "3 0 R" case and is defined again on each pass.
    Define(3, "3");
    Define(1, std::string("<< /Type /Pages /Kids [] /Count ") + c.count + " >>");
    TPDFPageTree tree(Dict(1), nullptr);
    EXPECT_EQ(tree.PageTreeCount(), c.pages) << c.count;
  }
  Define(1, "<< /Type /Pages /Kids [] >>");
  EXPECT_EQ(TPDFPageTree(Dict(1), nullptr).PageTreeCount(), 0);
  Dict(1)->SetItem("Count", store.NewNumeric(1e11));
  // 1e11 does not fit an int32, so the count is clamped to INT32_MAX.
  EXPECT_EQ(TPDFPageTree(Dict(1), nullptr).PageTreeCount(), INT32_MAX);  // and nothing in proportion
  EXPECT_EQ(TPDFPageTree(nullptr, nullptr).PageTreeCount(), 0);
}

TEST_F(PageTreeTest, KidsFewerThanCountAndUntypedNodes) {
  Define(1, "<< /Type /Pages /Count 5 /Kids [2 0 R 3 0 R 4 0 R] >>");
  Define(2, "<< /Type /Page >>");
  Define(3, "<< /Kids [5 0 R] /Count 1 >>");  // no /Type but /Kids: a page-tree node
  Define(4, "<< /Type /Page >>");
  Define(5, "<< /Type /Page >>");
  TPDFPageTree tree(Dict(1), nullptr);
  // The root's /Count of 5 is reported even though its kids hold only three pages.
  EXPECT_EQ(tree.PageTreeCount(), 5);
  // Page 1 is object 2. The untyped node 3 counts as one page through its /Count 1, so page 2 is
  // its kid 5 and page 3 is object 4. Page 4 has no object.
  EXPECT_EQ(tree.FindPage(2), Dict(5));
  EXPECT_EQ(tree.FindPage(3), Dict(4));
  EXPECT_EQ(tree.FindPage(4), nullptr);
  // A /Pages node without /Count hides its pages.
  Define(1, "<< /Type /Pages /Count 2 /Kids [6 0 R 2 0 R] >>");
  Define(6, "<< /Type /Pages /Kids [4 0 R] >>");
  // Node 6 has no /Count, so it counts as zero pages, and page 1 is found in object 2.
  TPDFPageTree hidden(Dict(1), nullptr);
  EXPECT_EQ(hidden.FindPage(1), Dict(2));
}

TEST_F(PageTreeTest, CyclesFindNoPage) {
  Define(1, "<< /Type /Pages /Count 3 /Kids [2 0 R] >>");
  Define(2, "<< /Type /Pages /Count 3 /Kids [1 0 R] >>");
  // Objects 1 and 2 list each other as kids, so the search ends with nullptr. Construction selects
  // no page, which leaves CurrentPage at 0.
  TPDFPageTree tree(Dict(1), nullptr);
  EXPECT_EQ(tree.FindPage(1), nullptr);
  EXPECT_EQ(tree.CurrentPage(), 0);
  // Nodes that share one /Kids array: no walk repeats it.
  Define(1, "<< /Type /Pages /Count 3 /Kids 9 0 R >>");
  Define(9, "[2 0 R 3 0 R]");
  Define(2, "<< /Type /Pages /Count -1 /Kids 9 0 R >>");
  Define(3, "<< /Type /Pages /Count 5 /Kids 9 0 R >>");
  TPDFPageTree shared(Dict(1), nullptr);
  EXPECT_EQ(shared.FindPage(2), nullptr);
}

TEST_F(PageTreeTest, DeepTreesAreWalkedWithoutRecursion) {
  // 20000 nested /Pages nodes, each with one kid. The single page at the bottom must still be
  // found.
  const int depth = 20000;
  for (int n = 1; n < depth; ++n) Define(n, "<< /Type /Pages /Count 1 /Kids [" + std::to_string(n + 1) + " 0 R] >>");
  Define(depth, "<< /Type /Page >>");
  TPDFPageTree tree(Dict(1), nullptr);
  EXPECT_EQ(tree.FindPage(1), Dict(depth));
}

TEST_F(PageTreeTest, SelectingAPageMakesItsContentsAnArray) {
  Define(1, "<< /Type /Pages /Count 2 /Kids [2 0 R 3 0 R] >>");
  Define(2, "<< /Type /Page /Contents 5 0 R >>");
  Define(3, "<< /Type /Page >>");
  StreamObject(5, "<< /Length 3 >>", 3);
  TPDFPageTree tree(Dict(1), nullptr);
  ASSERT_TRUE(tree.Ready());
  auto* contents = As<TPDFArray>(Dict(2)->GetItem("Contents", false));
  ASSERT_NE(contents, nullptr);
  // Selecting page 1 during construction wrapped the single /Contents reference in an array and
  // appended a new stream, which the fixture numbered 1000000.
  EXPECT_EQ(contents->ToText(), "[ 5 0 R 1000000 0 R ]");
  // The appended stream carries /LC /QQAP, the mark that later selections look for.
  EXPECT_EQ(As<TPDFStream>(objects.at(1000000))->Dictionary()->GetTextValue("LC"), "QQAP");
  ASSERT_EQ(tree.ContentStreams().size(), 2u);
  tree.SetCurrentPage(1);
  // The last stream already carries the mark, so selecting the page again appends no second
  // stream.
  EXPECT_EQ(contents->ItemCount(), 2);  // selecting again adds nothing
  // Out of range keeps the current page.
  tree.SetCurrentPage(0);
  EXPECT_EQ(tree.CurrentPage(), 1);
  tree.SetCurrentPage(3);
  EXPECT_EQ(tree.CurrentPage(), 1);
  // A page without /Contents gets one marked stream and an empty writer.
  tree.SetCurrentPage(2);
  EXPECT_EQ(tree.CurrentPage(), 2);
  EXPECT_EQ(Dict(3)->GetItem("Contents", false)->ToText(), "[ 1000001 0 R ]");
  // For a page that had no contents, the painter's text is a single newline.
  EXPECT_EQ(tree.Painter().GetText(), "\n");
}

TEST_F(PageTreeTest, MarkedStreamsStayBelowTheirLimit) {
  // A marked last stream of 500000 bytes is reused, while one of 600000 bytes gets a new stream
  // appended after it, so the size limit lies between the two.
  for (const auto& [size, added] : {std::pair<std::size_t, bool>{500000, false}, {600000, true}}) {
    objects.clear();
    Define(1, "<< /Type /Pages /Count 1 /Kids [2 0 R] >>");
    Define(2, "<< /Type /Page /Contents [5 0 R] >>");
    StreamObject(5, "<< /LC /QQAP >>", size);
    TPDFPageTree tree(Dict(1), nullptr);
    EXPECT_EQ(As<TPDFArray>(Dict(2)->GetItem("Contents", false))->ItemCount(), added ? 2 : 1) << size;
  }
}

TEST_F(PageTreeTest, NonStreamContentsAreReplaced) {
  Define(1, "<< /Type /Pages /Count 1 /Kids [2 0 R] >>");
  Define(2, "<< /Type /Page /Contents [5 0 R 6 0 R] >>");
  // Object 5 is a string, not a stream. It is replaced in the array by the new stream 1000000, and
  // the painter holds the marked stream 6's four 'x' bytes followed by " \n".
  Define(5, "(not a stream)");
  StreamObject(6, "<< /LC /QQAP >>", 4);
  TPDFPageTree tree(Dict(1), nullptr);
  EXPECT_EQ(Dict(2)->GetItem("Contents", false)->ToText(), "[ 1000000 0 R 6 0 R ]");
  EXPECT_EQ(tree.Painter().GetText(), "xxxx \n");
}

TEST_F(PageTreeTest, ResourcesComeFromTheDirectParentOnly) {
  Define(1, "<< /Type /Pages /Count 2 /Kids [2 0 R 3 0 R] /Resources << /Font << >> >> >>");
  Define(2, "<< /Type /Page >>");
  Define(3, "<< /Type /Pages /Count 1 /Kids [4 0 R] >>");
  Define(4, "<< /Type /Page >>");
  TPDFPageTree tree(Dict(1), nullptr);
  // Page 1's resources come from its parent, object 1, and are returned as they are rather than
  // copied into the page.
  EXPECT_EQ(tree.GetPageResources(), Dict(1)->GetItem("Resources", false));
  EXPECT_EQ(Dict(2)->GetItem("Resources", false), nullptr);  // inherited, not copied
  // Page 2's direct parent, object 3, has no /Resources, and the root's are not used. An empty
  // dictionary is created instead and stored in page 4.
  tree.SetCurrentPage(2);
  TPDFDictionary* own = tree.GetPageResources();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->EntryCount(), 0);
  EXPECT_EQ(Dict(4)->GetItem("Resources", false), own);
}

TEST_F(PageTreeTest, NotifiesTheLastPageReference) {
  TwelvePages();
  TPDFPageTree tree(Dict(1), nullptr);
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;
  tree.DecryptNotification = [&seen](std::int32_t n, std::int32_t g) { seen.emplace_back(n, g); };
  // Before any new selection the notification reports page 1, object 10. After selecting page 8 it
  // reports object 21, the second page of the second kid. Both have generation 0.
  tree.NotifyPageObject();
  tree.SetCurrentPage(8);
  tree.NotifyPageObject();
  EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 0}, {21, 0}}));
}

}  // namespace
}  // namespace pdfreader
