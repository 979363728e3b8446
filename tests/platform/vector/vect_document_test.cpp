/*
 * Covers the object store of VectDocument: handles from addObject, bounds-checked lookups, the
 * template new objects copy, and the ordered selection. It also covers the text, font and corner
 * rules of VectObject, user-data lifetime and the conversion of stored colour values. Each test
 * drives a document through a short sequence of calls and checks the state after each step, so the
 * order of calls inside a test matters.
 */
#include "platform/vector/vect_document.h"

#include "platform/vector/vect_color.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lc {
namespace {

// Handles start at 0 and go up by one; removing one leaves a gap, and only removeAllObjects starts
// the count again at 0.
TEST(VectDocument, HandlesCountUpAndStartAgainAfterRemovingAll) {
  VectDocument doc;
  EXPECT_EQ(doc.addObject(), 0);
  EXPECT_EQ(doc.addObject(), 1);
  EXPECT_EQ(doc.addObject(), 2);
  doc.removeObject(1);
  // Removing one object never reuses a handle, so links to handles stay unique.
  EXPECT_EQ(doc.addObject(), 3);
  EXPECT_EQ(doc.objectCount(), 3);
  // handleAt walks positions in the order of adding, skipping removed objects: 0, 2, 3.
  EXPECT_EQ(doc.handleAt(0), 0);
  EXPECT_EQ(doc.handleAt(1), 2);
  EXPECT_EQ(doc.handleAt(2), 3);

  doc.removeAllObjects();
  EXPECT_EQ(doc.objectCount(), 0);
  EXPECT_EQ(doc.addObject(), 0);
}

TEST(VectDocument, UnknownHandlesAndPositionsAreErrorsNotGarbage) {
  VectDocument doc;
  doc.addObject();
  // Unknown handles and positions outside 0..count-1 throw. positionOf instead reports -1 and
  // removeObject does nothing.
  EXPECT_THROW(doc.object(7), std::out_of_range);
  EXPECT_THROW(doc.handleAt(1), std::out_of_range);
  EXPECT_THROW(doc.handleAt(-1), std::out_of_range);
  EXPECT_EQ(doc.positionOf(7), -1);
  doc.removeObject(7);  // nothing to remove, nothing happens
  EXPECT_EQ(doc.objectCount(), 1);
}

// addObject copies the template at that moment; a later template change reaches only objects added
// afterwards.
TEST(VectDocument, NewObjectsCopyTheTemplateAtThatMoment) {
  VectDocument doc;
  doc.templateObject().setLineColor(255);
  doc.templateObject().setHighlight(true);
  doc.templateObject().setStyleFlags(11);
  const int first = doc.addObject();
  doc.templateObject().setLineColor(65535);
  const int second = doc.addObject();

  EXPECT_EQ(doc.object(first).lineColor(), 255);
  EXPECT_TRUE(doc.object(first).highlight());
  EXPECT_EQ(doc.object(first).styleFlags(), 11);
  EXPECT_EQ(doc.object(second).lineColor(), 65535);
}

// select appends in call order, ignores handles already selected or unknown, and selectedHandle
// past the end gives kNoHandle instead of throwing.
TEST(VectDocument, SelectionKeepsItsOrderAndForgetsRemovedObjects) {
  VectDocument doc;
  for (int i = 0; i < 4; ++i) doc.addObject();
  doc.select(2);
  doc.select(0);
  doc.select(2);  // already selected: stays where it is
  doc.select(9);  // no such object
  ASSERT_EQ(doc.selectionCount(), 2);
  EXPECT_EQ(doc.selectedHandle(0), 2);
  EXPECT_EQ(doc.selectedHandle(1), 0);
  EXPECT_EQ(doc.selectedHandle(2), VectDocument::kNoHandle);

  // Removing a selected object drops it from the selection and the rest move up.
  doc.removeObject(2);
  EXPECT_FALSE(doc.isSelected(2));
  EXPECT_EQ(doc.selectedHandle(0), 0);

  doc.selectAll();
  EXPECT_EQ(doc.selectionCount(), 3);
  doc.unselectAll();
  EXPECT_EQ(doc.selectionCount(), 0);
}

TEST(VectObject, TextAndFontRules) {
  VectDocument doc;
  // A Box has no font: font setters have no visible effect and the getters give 0 and an empty
  // name.
  VectObject& box = doc.object(doc.addObject());
  box.setKind(VectKind::Box);
  box.setFontHeight(30);
  box.setFontName(QStringLiteral("Serif"));
  EXPECT_FALSE(box.hasFont());
  EXPECT_EQ(box.fontHeight(), 0);
  EXPECT_EQ(box.fontName(), QString());

  VectObject& note = doc.object(doc.addObject());
  note.setKind(VectKind::TextBox);
  // "\r\n" becomes "\n" and a lone "\r" is dropped, so "one\r\ntwo\rthree" reads back
  // "one\ntwothree".
  note.setText(QStringLiteral("one\r\ntwo\rthree"));
  EXPECT_EQ(note.text(), QStringLiteral("one\ntwothree"));
  // A 40-character name is cut to kMaxFontNameLength.
  note.setFontName(QString(40, QLatin1Char('x')));
  EXPECT_EQ(note.fontName().size(), kMaxFontNameLength);
  note.setFontHeight(30);
  EXPECT_EQ(note.fontHeight(), 30);

  // The template keeps fonts whatever its kind; its copies follow their own kind.
  doc.templateObject().setKind(VectKind::Box);
  doc.templateObject().setFontHeight(44);
  EXPECT_EQ(doc.templateObject().fontHeight(), 44);
  // The copy keeps the template's 44 while its Box kind hides it; the stored value shows again
  // once the kind takes fonts.
  VectObject& label = doc.object(doc.addObject());
  EXPECT_EQ(label.fontHeight(), 0);
  label.setKind(VectKind::Label);
  EXPECT_EQ(label.fontHeight(), 44);
}

TEST(VectObject, GeometryCountsBothCornersInEitherDirection) {
  VectObject line;
  // Corners stay as given, and width and height count both end pixels: |50-10|+1 = 41 and
  // |40-20|+1 = 21, with rect() starting at the smaller corner.
  line.setCorners(50, 40, 10, 20);
  EXPECT_EQ(line.x1(), 50);
  EXPECT_EQ(line.x2(), 10);
  EXPECT_EQ(line.width(), 41);
  EXPECT_EQ(line.height(), 21);
  EXPECT_EQ(line.rect(), QRect(10, 20, 41, 21));
  // Swapped corners one pixel apart still cover two pixels.
  EXPECT_EQ(RectFromCorners(10, 0, 9, 0), QRect(9, 0, 2, 1));
  // The true width here, 2^32, does not fit in int, so the width stops at the largest int.
  line.setCorners(std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 0);
  EXPECT_EQ(line.width(), std::numeric_limits<int>::max());
}

TEST(VectObject, UserDataLivesWhileAnObjectRefersToIt) {
  auto item = std::make_shared<int>(5);
  std::weak_ptr<int> watch = item;
  {
    VectDocument doc;
    // The object shares ownership. Once the test drops its own pointer, the object alone keeps the
    // value alive until removeAllObjects.
    doc.object(doc.addObject()).setUserData(item);
    item.reset();
    EXPECT_FALSE(watch.expired());
    doc.removeAllObjects();
    EXPECT_TRUE(watch.expired());
  }
}

TEST(VectColor, StoredValuesAreRedInTheLowestByte) {
  struct Case {
    int value;
    QColor color;
  };
  // Stored values are laid out 0x00BBGGRR. For example 0x00804020 gives red 0x20, green 0x40, blue
  // 0x80. Both directions are checked for every row.
  const Case cases[] = {
      {0, QColor(0, 0, 0)},
      {255, QColor(255, 0, 0)},
      {65535, QColor(255, 255, 0)},
      {16777215, QColor(255, 255, 255)},
      {0x00804020, QColor(0x20, 0x40, 0x80)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorFromRgbValue(c.value), c.color) << c.value;
    EXPECT_EQ(RgbValueFromColor(c.color), c.value) << c.value;
  }
}

}  // namespace
}  // namespace lc
