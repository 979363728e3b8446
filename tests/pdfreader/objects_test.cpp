/*
 * Tests the object store's objects: their PDF text, number truncation, dictionary and array edits,
 * reference lookup, shared names, release rules, stream lengths, copying between stores,
 * renumbering and clearing. Each test builds objects through one TPDFStructure fixture and checks
 * them mostly by their ToText output, so the expected strings pin the writer's exact spacing and
 * line breaks.
 */
#include "pdfreader/pdf_structure.h"

#include <gtest/gtest.h>

namespace pdfreader {
namespace {

class Store : public testing::Test {
 protected:
  TPDFStructure store;
};

TEST_F(Store, WritesEveryClassAsPdfText) {
  // Bytes outside plain name characters, here the space and '#', are written as '#' and two hex
  // digits.
  auto* name = store.NewName(std::string("A B#", 4));
  EXPECT_EQ(name->ToText(), "/A#20B#23");
  EXPECT_EQ(store.NewName(std::string("\x01\xff/x", 4))->ToText(), "/#01#FF#2Fx");
  EXPECT_EQ(store.NewString("a(b)", TPDFString::Literal)->ToText(), "(a\\(b\\))");
  EXPECT_EQ(store.NewString("\b\t\n\f\r\\", TPDFString::Literal)->ToText(), "(\\b\\t\\n\\f\\r\\\\)");
  EXPECT_EQ(store.NewString("\x01\xff", TPDFString::Hexadecimal)->ToText(), "<01FF>");
  // A string made with kind 7 writes as empty text.
  EXPECT_EQ(store.NewString("x", 7)->ToText(), "");
  EXPECT_EQ(store.NewIndRef(12, 0)->ToText(), "12 0 R");
  EXPECT_EQ(store.NewNull()->ToText(), "null");
  EXPECT_EQ(store.NewBoolean(false)->ToText(), "false");
  EXPECT_EQ(store.NewArray()->ToText(), "[ ]");
  EXPECT_EQ(store.NewIntegerArray({1, 2, 3})->ToText(), "[ 1 2 3 ]");
  // Dictionaries write each entry on its own line and end with a newline; a stream follows its
  // dictionary with the data between the keywords and no final newline.
  EXPECT_EQ(store.NewDictionary()->ToText(), "<<\n>>\n");
  auto* page = store.NewDictionary();
  page->SetItem("Type", store.NewName("Page"));
  EXPECT_EQ(page->ToText(), "<<\n/Type /Page\n>>\n");
  auto* stream = store.NewStream("abc");
  EXPECT_EQ(stream->ToText(), "<<\n/Length 3\n>>\nstream\nabc\nendstream");
}

TEST_F(Store, NumbersAreTruncatedToThePrecision) {
  struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.5"},   {2, "2"},    {-0.25, "-0.25"}, {0.123456, "0.1234"}, {100, "100"},
               {0.00001, "0"}, {1e15, "0"}, {-3, "-3"},       {10.05, "10.05"}};
  for (const auto& c : cases) EXPECT_EQ(store.NewNumeric(c.value)->ToText(), c.text) << c.value;
  store.SetPrecision(2);
  EXPECT_EQ(store.NewNumeric(0.129)->ToText(), "0.12");
}

TEST_F(Store, LongArraysBreakLines) {
  // Each 12345.5 takes eight characters with its space, so forty of them are about 320 characters,
  // at least three breaks when no line may pass 90.
  std::vector<double> values(40, 12345.5);
  const std::string text = store.NewRealArray(values)->ToText();
  std::size_t lineStart = 0;
  int breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    EXPECT_LE(i - lineStart, 90u);
    lineStart = i + 1;
    ++breaks;
  }
  EXPECT_GE(breaks, 3);
  EXPECT_EQ(text.back(), ']');
}

TEST_F(Store, DictionaryKeepsKeysUniqueAndInPlace) {
  auto* dict = store.NewDictionary();
  dict->SetItem("A", store.NewNumeric(1));
  dict->SetItem("B", store.NewNumeric(2));
  // Setting an existing key replaces its value in place, so A stays first.
  dict->SetItem("A", store.NewNumeric(3));
  ASSERT_EQ(dict->EntryCount(), 2);
  EXPECT_EQ(dict->EntryAt(0).Key->Text(), "A");
  EXPECT_EQ(dict->GetInteger("A", 0), 3);
  // The dictionary refuses itself as a value, keeping two entries.
  dict->SetItem("C", dict);
  EXPECT_EQ(dict->EntryCount(), 2);
  EXPECT_EQ(dict->EntryAt(5).Key, nullptr);
  EXPECT_EQ(dict->GetInteger("missing", -9), -9);
  dict->SetItem("N", store.NewName("Name"));
  dict->SetItem("S", store.NewString("str", TPDFString::Literal));
  EXPECT_EQ(dict->GetTextValue("N"), "Name");
  EXPECT_EQ(dict->GetTextValue("S"), "str");
  EXPECT_EQ(dict->GetTextValue("A"), "");
  dict->RemoveKey("A");
  EXPECT_EQ(dict->IndexOfKey("A"), -1);
  EXPECT_EQ(dict->EntryAt(0).Key->Text(), "B");
}

TEST_F(Store, ReferencesResolveThroughTheLookupHandler) {
  auto* dict = store.NewDictionary();
  dict->SetItem("Length", store.NewIndRef(12, 0));
  EXPECT_EQ(dict->GetItem("Length", true), nullptr);  // no handler: none
  auto* twelve = store.NewNumeric(42);
  int calls = 0;
  // The handler is asked on every resolving read: once by GetItem with true and once by
  // GetInteger, while reading with false returns the reference itself.
  store.LookupHandler = [&](TPDFIndRef*, std::int32_t number, std::int32_t generation) -> TPDFObject* {
    ++calls;
    return number == 12 && generation == 0 ? twelve : nullptr;
  };
  EXPECT_EQ(dict->GetItem("Length", true), twelve);
  EXPECT_EQ(dict->GetInteger("Length", 0), 42);
  EXPECT_TRUE(As<TPDFIndRef>(dict->GetItem("Length", false)) != nullptr);
  EXPECT_EQ(calls, 2);  // nothing is cached
}

TEST_F(Store, SharedNamesAreFoundAgainAndProtected) {
  auto* type = store.SharedName("Type");
  EXPECT_EQ(store.SharedName("Type"), type);
  EXPECT_TRUE(type->Protected());
  // Names outside the shared list are made anew on each call, yet still marked protected.
  auto* a = store.SharedName("Custom");
  auto* b = store.SharedName("Custom");
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->Protected() && b->Protected());
  EXPECT_FALSE(store.NewName("Type")->Protected());
  // A name parsed earlier with a shared text is the one that gets shared.
  TPDFStructure fresh;
  auto* parsed = fresh.NewName("Length");
  EXPECT_EQ(fresh.SharedName("Length"), parsed);
  EXPECT_EQ(fresh.FindName("Nope"), nullptr);
  EXPECT_EQ(fresh.FindName("Length"), parsed);
}

// Matching is by whole, case-sensitive name only; a prefix or inner part of a listed name does not
// count.
TEST(SharedNameText, WholeNamesOfTheListOnly) {
  // The first and last of the list, and parts of names that are not names of their own.
  const std::pair<const char*, bool> cases[] = {
      {"MediaBox", true}, {"iSQP", true}, {"Type", true}, {"Type1", true},   {"ImageC", true},
      {"Image", false},   {"ype", false}, {"Typ", false}, {"Media", false},  {"SQP", false},
      {"", false},        {"P", false},   {"St", false},  {"[Type]", false}, {"type", false},
  };
  for (const auto& [text, shared] : cases) EXPECT_EQ(TPDFStructure::IsSharedNameText(text), shared) << text;
}

TEST_F(Store, ReleaseFreesOnlyWhatNothingHolds) {
  auto* held = store.NewNumeric(1);
  auto* array = store.NewArray();
  array->AddItem(held);
  const int before = store.ObjectCount();
  store.ReleaseObject(held, false);
  EXPECT_EQ(store.ObjectCount(), before);
  // An object held by nothing is freed at once, so the count returns to its earlier value.
  auto* loose = store.NewNumeric(2);
  store.ReleaseObject(loose, false);
  EXPECT_EQ(store.ObjectCount(), before);
  // Forced release does not free an object a container holds either: the array would be left
  // pointing at freed memory.
  store.ReleaseObject(held, true);
  EXPECT_EQ(array->ItemAt(0), held);
  EXPECT_EQ(held->ToText(), "1");
  auto* shared = store.SharedName("Type");
  // A shared name survives an unforced release and is dropped from the lookup only when forced.
  store.ReleaseObject(shared, false);
  EXPECT_EQ(store.FindName("Type"), shared);
  store.ReleaseObject(shared, true);
  EXPECT_EQ(store.FindName("Type"), nullptr);
}

TEST_F(Store, RemovingOffersButKeepsWhatIsStillHeld) {
  auto* one = store.NewNumeric(1);
  // The same object fills two slots, so removing one slot must not free it.
  auto* array = store.NewArrayOf({one, store.NewNumeric(2), one});
  const int count = store.ObjectCount();
  array->RemoveAt(0);  // still held at the last slot
  EXPECT_EQ(array->ItemCount(), 2);
  EXPECT_EQ(store.ObjectCount(), count);
  auto* dict = store.NewDictionary();
  auto* inner = store.NewArrayOf({store.NewNumeric(5)});
  dict->SetItem("K", inner);
  dict->SetItem("Prev", store.NewNumeric(9));
  const int withDict = store.ObjectCount();
  dict->DeleteKey("K");
  dict->DeleteKey("Prev");
  EXPECT_EQ(dict->EntryCount(), 0);
  EXPECT_EQ(store.ObjectCount(), withDict);  // offered while still in the dictionary
  EXPECT_EQ(inner->ToText(), "[ 5 ]");
  inner->Unregister();  // no longer held now: the array goes, its item stays
  EXPECT_EQ(store.ObjectCount(), withDict - 1);
}

TEST_F(Store, ArrayOperationsKeepTheirOrder) {
  auto* array = store.NewIntegerArray({0, 1, 2, 3});
  array->MoveItem(0, 3);
  EXPECT_EQ(array->ToText(), "[ 1 2 3 0 ]");
  // Inserting at the count appends, while an index past it, here 9 in five items, is ignored.
  array->InsertAt(4, store.NewNumeric(9));
  array->InsertAt(9, store.NewNumeric(8));
  EXPECT_EQ(array->ToText(), "[ 1 2 3 0 9 ]");
  array->ReplaceAt(0, store.NewName("X"));
  // IndexOfText, ContainsText and RemoveItem match by written text, so a new object with equal
  // text finds the stored one.
  EXPECT_EQ(array->IndexOfText(store.NewName("X")), 0);
  EXPECT_TRUE(array->ContainsText("9"));
  array->RemoveItem(store.NewNumeric(3), true);
  EXPECT_EQ(array->ToText(), "[ /X 2 0 9 ]");
  array->ReserveItems(10);
  // Reserving ten slots leaves exactly ten free beyond the five items.
  EXPECT_EQ(array->FreeSlots(), 10);
  array->RemoveAt(0);
  EXPECT_EQ(array->ItemCount(), 3);
  EXPECT_EQ(array->ItemAt(-1), nullptr);
  EXPECT_EQ(array->ItemAt(3), nullptr);
  array->ClearItems();
  EXPECT_EQ(array->ItemCount(), 0);
}

TEST_F(Store, StreamsKeepLengthInStep) {
  auto* stream = store.NewStream("abc");
  EXPECT_EQ(stream->Dictionary()->GetInteger("Length", -1), 3);
  // Compressing content sets /Filter /FlateDecode and /Length to the compressed size; uncompressed
  // content removes the filter.
  stream->SetContent("hello hello hello hello", true);
  EXPECT_EQ(stream->Dictionary()->GetTextValue("Filter"), "FlateDecode");
  EXPECT_EQ(stream->Dictionary()->GetInteger("Length", -1), static_cast<std::int64_t>(stream->GetData().size()));
  EXPECT_EQ(stream->DecodeFilters(), "hello hello hello hello");
  stream->SetContent("plain", false);
  EXPECT_EQ(stream->Dictionary()->GetItem("Filter", false), nullptr);
  EXPECT_EQ(stream->DecodeFilters(), "plain");
  auto* replacement = store.NewDictionary();
  replacement->SetItem("Length", store.NewNumeric(99));
  stream->SetDictionary(replacement);
  EXPECT_EQ(stream->Dictionary(), replacement);
}

TEST_F(Store, CopyEntriesSharesOrReparses) {
  auto* source = As<TPDFDictionary>(store.ParseText("<</A 1 /B [2 3]>>"));
  ASSERT_NE(source, nullptr);
  auto* sameStore = store.NewDictionary();
  sameStore->CopyEntries(source);
  // Within one store the copied entries are the same objects; into another store they are parsed
  // again from text, so their owner is the new store.
  EXPECT_EQ(sameStore->GetItem("B", false), source->GetItem("B", false));
  TPDFStructure other;
  auto* otherStore = other.NewDictionary();
  otherStore->CopyEntries(source);
  ASSERT_EQ(otherStore->EntryCount(), 2);
  EXPECT_EQ(otherStore->GetItem("B", false)->Owner(), &other);
  EXPECT_EQ(otherStore->GetItem("B", false)->ToText(), "[ 2 3 ]");
}

TEST_F(Store, RenumberShiftsEveryReference) {
  auto* dict = As<TPDFDictionary>(store.ParseText("<</P 3 1 R /K [4 0 R << /Q 5 2 R >>]>>"));
  ASSERT_NE(dict, nullptr);
  // Renumber adds its offset to every reference number below the dictionary and keeps generations:
  // 3 1 R becomes 13 1 R.
  dict->Renumber(10);
  EXPECT_EQ(dict->GetItem("P", false)->ToText(), "13 1 R");
  // RenumberReferences with true also sets generations to zero across the store: 13 1 R becomes 14
  // 0 R, and the nested 4 0 R and 5 2 R reach 15 and 16.
  store.RenumberReferences(1, true);
  EXPECT_EQ(dict->GetItem("P", false)->ToText(), "14 0 R");
  EXPECT_EQ(dict->GetItem("K", false)->ToText(), "[ 15 0 R <<\n/Q 16 0 R\n>>\n]");
}

TEST_F(Store, ClearingEmptiesTheStore) {
  store.SetPrecision(6);
  store.NewNumeric(1);
  // Clearing also puts the precision back to four digits, shown by its format.
  store.ClearObjects();
  EXPECT_EQ(store.ObjectCount(), 0);
  EXPECT_EQ(store.Precision(), 4);
  EXPECT_EQ(store.PrecisionFormat(), "0.0000");
  EXPECT_EQ(store.ObjectAt(0), nullptr);
}

}  // namespace
}  // namespace pdfreader
