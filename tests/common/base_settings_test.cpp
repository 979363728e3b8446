/*
 * Checks TBaseSettings through small subclasses that publish one property of each kind: the order
 * and lookup of the property table, round trips through a registry kept in a temporary folder
 * named by LEAFCAST_REGISTRY_DIR, and what loading does with missing, mistyped or unreadable
 * stored values. The last test covers how Assign and CopyPublishedProps copy between classes. Each
 * test gets a fresh store from the fixture, and objects save again when destroyed; tests clear
 * AutoLoad where that save must not touch the store.
 */
#include "common/base_settings.h"

#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using common::PublishedProp;
using common::TBaseSettings;
using common::TClassInfo;
using common::TStrings;

// One property of every kind the store knows, with defaults that differ from zero.
class TAllKinds : public TBaseSettings {
 public:
  ~TAllKinds() override { SaveOnDestroy(); }
  static const TClassInfo& StaticClassInfo() {
    // The parent's table is linked first, so the inherited Name, Tag, AutoLoad and RegistryKey
    // come before these, in the order listed; Colour alone is given the type name "TColor".
    static const TClassInfo info{"TAllKinds",
                                 &TBaseSettings::StaticClassInfo(),
                                 {
                                     PublishedProp<&TAllKinds::Width>("Width"),
                                     PublishedProp<&TAllKinds::Colour>("Colour", "TColor"),
                                     PublishedProp<&TAllKinds::Flag>("Flag"),
                                     PublishedProp<&TAllKinds::Letter>("Letter"),
                                     PublishedProp<&TAllKinds::Ratio>("Ratio"),
                                     PublishedProp<&TAllKinds::Title>("Title"),
                                     PublishedProp<&TAllKinds::Big>("Big"),
                                     PublishedProp<&TAllKinds::Lines>("Lines"),
                                     PublishedProp<&TAllKinds::OnChange>("OnChange"),
                                 }};
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  int Width = 800;
  std::int32_t Colour = 255;
  bool Flag = true;
  char Letter = 'A';
  double Ratio = 1.5;
  std::string Title = "Demo";
  // Beyond the 32-bit range; EveryKindRoundTrips shows it is stored as text.
  std::int64_t Big = 5000000000LL;
  TStrings Lines{"one", "two"};
  // An event is in the table but never written: the names saved in FirstRunCreatesTheEmptyKey stop
  // at Lines.
  common::TNotifyEvent OnChange;
};

// Adds one property after the inherited ones, to check that the table appends it last and that
// Assign refuses a base into a derived.
class TDerivedKinds final : public TAllKinds {
 public:
  ~TDerivedKinds() override { SaveOnDestroy(); }
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info{"TDerivedKinds",
                                 &TAllKinds::StaticClassInfo(),
                                 {
                                     PublishedProp<&TDerivedKinds::Extra>("Extra"),
                                 }};
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  int Extra = 1;
};

// Outside the TAllKinds family, with a Width of text kind, so Assign is refused and
// CopyPublishedProps must skip Width.
class TOther final : public TBaseSettings {
 public:
  ~TOther() override { SaveOnDestroy(); }
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info{"TOther",
                                 &TBaseSettings::StaticClassInfo(),
                                 {
                                     PublishedProp<&TOther::Width>("Width"),
                                 }};
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  std::string Width = "wide";  // same name, other kind
};

constexpr const char* kKey = "Software\\Test\\Setting";

class BaseSettingsTest : public ::testing::Test {
 protected:
  ScopedTempDir FStore;
  // Members are built in order, so the folder exists before the variable names it, and the
  // variable is restored before the folder is removed.
  ScopedEnv FRoot{"LEAFCAST_REGISTRY_DIR", FStore.Path().c_str()};

  // The key is set after construction; each test decides when LoadSettings runs.
  static std::unique_ptr<TAllKinds> Make() {
    auto s = std::make_unique<TAllKinds>();
    s->RegistryKey = kKey;
    return s;
  }
  static platform::Registry OpenStore() {
    platform::Registry reg;
    // A failed open is reported, but the registry is still returned and the test goes on.
    EXPECT_TRUE(reg.OpenKey(kKey, true));
    return reg;
  }
};

TEST_F(BaseSettingsTest, PropertyTableInDeclarationOrder) {
  TDerivedKinds s;
  s.AutoLoad = false;
  std::vector<std::string> names;
  // Inherited properties count too: 4 from TBaseSettings, 9 from TAllKinds and 1 from
  // TDerivedKinds make 14.
  for (int i = 0; i < common::GetPropCount(s); ++i) names.push_back(common::GetPropName(s, i));
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "AutoLoad", "RegistryKey", "Width", "Colour", "Flag",
                                             "Letter", "Ratio", "Title", "Big", "Lines", "OnChange", "Extra"}));
  // An index equal to the count and -1 both throw instead of giving an empty name.
  EXPECT_THROW(common::GetPropName(s, common::GetPropCount(s)), std::out_of_range);
  EXPECT_THROW(common::GetPropName(s, -1), std::out_of_range);
  // Lookup ignores case: "colour" finds Colour.
  ASSERT_NE(common::FindPropInfo(s, "colour"), nullptr);
  EXPECT_EQ(common::FindPropInfo(s, "colour")->TypeName, "TColor");
  EXPECT_EQ(common::FindPropInfo(s, "Flag")->TypeName, "Boolean");
  // bool is reported as "Boolean", TStrings as a class kind.
  EXPECT_EQ(common::FindPropInfo(s, "Lines")->Kind, common::TTypeKind::Class);
  EXPECT_EQ(common::FindPropInfo(s, "missing"), nullptr);
}

TEST_F(BaseSettingsTest, FirstRunCreatesTheEmptyKeyAndTheEndWritesEveryStoredValue) {
  {
    auto s = Make();
    s->LoadSettings();
    // Loading a missing key creates it but writes no value.
    EXPECT_TRUE(platform::Registry().KeyExists(kKey));
    EXPECT_TRUE(OpenStore().GetValueNames().empty());
    EXPECT_EQ(s->Width, 800);
    // Name and Tag are changed to show they are not stored; nor are AutoLoad, RegistryKey or
    // OnChange.
    s->Name = "GlobalSettings";
    s->Tag = 9;
  }  // destruction saves
  const auto names = OpenStore().GetValueNames();
  // Values are saved in table order.
  EXPECT_EQ(names, (std::vector<std::string>{"Width", "Colour", "Flag", "Letter", "Ratio", "Title", "Big", "Lines"}));
}

TEST_F(BaseSettingsTest, EveryKindRoundTrips) {
  {
    auto s = Make();
    s->AutoLoad = false;
    s->Width = -3;
    s->Colour = 0x00FFFFFF;
    s->Flag = false;
    s->Letter = 'z';
    s->Ratio = 0.1;
    // Non-ASCII text and CR LF inside a value must come back unchanged.
    s->Title = "Ünïcode\r\nand lines";
    s->Big = -9000000000LL;
    // Each line is stored followed by CR LF, so an empty first line survives as a leading "\r\n".
    s->Lines = {"", "a b", "ä"};
    s->SaveSettings();
  }
  auto s = Make();
  s->AutoLoad = false;
  s->LoadSettings();
  EXPECT_EQ(s->Width, -3);
  EXPECT_EQ(s->Colour, 0x00FFFFFF);
  EXPECT_FALSE(s->Flag);
  EXPECT_EQ(s->Letter, 'z');
  EXPECT_DOUBLE_EQ(s->Ratio, 0.1);
  EXPECT_EQ(s->Title, "Ünïcode\r\nand lines");
  EXPECT_EQ(s->Big, -9000000000LL);
  EXPECT_EQ(s->Lines, (TStrings{"", "a b", "ä"}));

  platform::Registry reg = OpenStore();
  EXPECT_EQ(reg.GetDataType("Flag"), platform::RegDataType::DWord);
  // Ratio is stored as text with a decimal point.
  EXPECT_EQ(reg.ReadString("Ratio"), "0.1");
  EXPECT_EQ(reg.ReadString("Big"), "-9000000000");
  EXPECT_EQ(reg.ReadBinaryData("Lines"), "\r\na b\r\nä\r\n");
}

TEST_F(BaseSettingsTest, PartialKeyLoadsWhatIsThereAndKeepsOtherDefaults) {
  {
    platform::Registry reg = OpenStore();
    reg.WriteInteger("width", 1024);   // names match without case
    reg.WriteString("Ratio", "2,25");  // written by hand with a decimal comma
    // Name, RegistryKey and AutoLoad in the store are not loaded: the checks below find them as
    // they were.
    reg.WriteString("Name", "ignored");
    reg.WriteString("RegistryKey", "Software\\Elsewhere");
    reg.WriteInteger("AutoLoad", 0);
  }
  auto s = Make();
  s->LoadSettings();
  EXPECT_EQ(s->Width, 1024);
  EXPECT_DOUBLE_EQ(s->Ratio, 2.25);
  EXPECT_EQ(s->Title, "Demo");
  EXPECT_EQ(s->Name, "");
  EXPECT_EQ(s->RegistryKey, kKey);
  EXPECT_TRUE(s->AutoLoad);
}

TEST_F(BaseSettingsTest, AWronglyTypedValueCostsNoOtherSetting) {
  {
    platform::Registry reg = OpenStore();
    reg.WriteString("Width", "wide");  // expected a number
    reg.WriteInteger("Title", 5);      // expected text
    reg.WriteString("Big", "lots");    // not a number
    reg.WriteInteger("Colour", 0x123456);
    reg.WriteBinaryData("Lines", "kept\r\n");
  }
  {
    auto s = Make();
    try {
      s->LoadSettings();
      ADD_FAILURE() << "no error raised";
    } catch (const platform::RegistryError& e) {
      // Loading goes on past bad values and throws afterwards; the error names Width.
      EXPECT_STREQ(e.what(), "Invalid data type for 'Width'");
    }
    EXPECT_EQ(s->Width, 800);
    // Width keeps its default, while Colour and Lines, which come later in the table, are still
    // read.
    EXPECT_EQ(s->Colour, 0x123456);  // after the bad one, still loaded
    EXPECT_EQ(s->Lines, TStrings{"kept"});
  }  // the end-of-run save
  // A fresh load still throws, showing that the destruction save did not write defaults over the
  // bad values.
  auto s = Make();
  s->AutoLoad = false;
  EXPECT_THROW(s->LoadSettings(), platform::RegistryError);  // the user's values are still there
  EXPECT_EQ(s->Colour, 0x123456);
  EXPECT_EQ(s->Lines, TStrings{"kept"});
}

// A stored value that could not be read is the user's, to mend: saving the unchanged
// default over it would lose it without a word. Once the user changes that setting, the
// new value is what counts.
TEST_F(BaseSettingsTest, AnUnreadValueStaysStoredUntilItsSettingIsChanged) {
  // change runs between load and save; widthType and widthData are what the store holds for Width
  // afterwards; unreadAfter is UnreadSettings after that save.
  struct Case {
    const char* name;
    void (*change)(TAllKinds&);
    platform::RegDataType widthType;  // stored afterwards
    std::string widthData;
    std::vector<std::string> unreadAfter;
  };
  // Changing Colour leaves Width unread and its text in place; setting Width itself drops it from
  // the list and stores 640 as a DWord.
  const Case cases[] = {
      {"nothing changed", [](TAllKinds&) {}, platform::RegDataType::String, "wide", {"Width", "Big"}},
      {"another setting changed",
       [](TAllKinds& s) { s.Colour = 7; },
       platform::RegDataType::String,
       "wide",
       {"Width", "Big"}},
      {"the setting changed", [](TAllKinds& s) { s.Width = 640; }, platform::RegDataType::DWord, "640", {"Big"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      platform::Registry reg = OpenStore();
      reg.WriteString("Width", "wide");
      reg.WriteString("Big", "lots");
      reg.WriteString("Title", "Mine");
    }
    auto s = Make();
    EXPECT_THROW(s->LoadSettings(), platform::RegistryError);
    // Failed names are listed in table order; Title "Mine" reads fine and is absent.
    EXPECT_EQ(s->UnreadSettings(), (std::vector<std::string>{"Width", "Big"}));
    c.change(*s);
    s->SaveSettings();
    EXPECT_EQ(s->UnreadSettings(), c.unreadAfter);
    // reset runs the destruction save too, which must also keep the unread values.
    s.reset();  // and the end-of-run save
    platform::Registry reg = OpenStore();
    EXPECT_EQ(reg.GetDataType("Width"), c.widthType);
    EXPECT_EQ(c.widthType == platform::RegDataType::String ? reg.ReadString("Width")
                                                           : std::to_string(reg.ReadInteger("Width")),
              c.widthData);
    EXPECT_EQ(reg.ReadString("Big"), "lots");
    EXPECT_EQ(reg.ReadString("Title"), "Mine");
    // The next case starts without these values.
    reg.DeleteKey(kKey);
  }
}

// A store with lines that cannot be read is set aside whole when it is loaded, before
// anything writes over it, and the settings that could be read stay.
TEST_F(BaseSettingsTest, AStoreWithUnreadableLinesIsSetAsideWhenLoaded) {
  struct Case {
    const char* name;
    std::string content;
    int width;  // loaded
  };
  // With an unknown line Width=640 still loads; a bad number or a missing header leaves Width at
  // 800.
  const Case cases[] = {
      {"a line of no known form", "leafcast-registry 1\ndword Width=640\nthis is no setting\nsz Title=Mine\n", 640},
      {"a number that is none", "leafcast-registry 1\ndword Width=x\nsz Title=Mine\n", 800},
      {"no header", "dword Width=640\nsz Title=Mine\n", 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir store;
    ScopedEnv root("LEAFCAST_REGISTRY_DIR", store.Path().c_str());
    // Writing one value makes the store create its ".values" file, which is then overwritten with
    // the case's content.
    OpenStore().WriteString("Title", "x");
    std::string values;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(store.Path()))
      if (entry.path().filename() == ".values") values = entry.path();
    ASSERT_FALSE(values.empty());
    { std::ofstream(values, std::ios::binary | std::ios::trunc) << c.content; }

    auto s = Make();
    try {
      s->LoadSettings();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(s->Width, c.width);
    const std::string kept = s->SetAsideStore();
    ASSERT_NE(kept, "");
    // The copy is named after the values file plus ".damaged." and holds its old content byte for
    // byte.
    EXPECT_EQ(kept.rfind(values + ".damaged.", 0), 0u) << kept;
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);

    // What is left is whole: a second start sets nothing aside, and saving adds no copy.
    auto again = Make();
    again->AutoLoad = false;
    try {
      again->LoadSettings();
    } catch (const std::exception&) {
    }
    // The second load finds nothing to set aside.
    EXPECT_EQ(again->SetAsideStore(), "");
    again->SaveSettings();
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(values).parent_path()))
      copies += entry.path().filename().string().rfind(".values.damaged.", 0) == 0;
    // Exactly one damaged copy: the second load and the save made none.
    EXPECT_EQ(copies, 1);
    s->AutoLoad = false;
  }
}

// With no RegistryKey, both calls leave the members and the store as they were.
TEST_F(BaseSettingsTest, EmptyRegistryKeyDoesNothing) {
  TAllKinds s;
  s.Width = 1;
  EXPECT_NO_THROW(s.SaveSettings());
  EXPECT_NO_THROW(s.LoadSettings());
  EXPECT_EQ(s.Width, 1);
  EXPECT_TRUE(platform::Registry().GetValueNames().empty());
}

TEST_F(BaseSettingsTest, UnwritableStoreRaisesFailedToSetAndTheFinalSaveIsSilent) {
  ScopedTempDir dir;
  const std::string fileAsRoot = dir / "not-a-folder";
  std::FILE* f = std::fopen(fileAsRoot.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ScopedEnv root("LEAFCAST_REGISTRY_DIR", fileAsRoot.c_str());
  // A plain file where the store's root folder should be makes the first write fail.
  auto s = Make();
  try {
    s->SaveSettings();
    ADD_FAILURE() << "no error raised";
  } catch (const platform::RegistryError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'Width'");
  }
  // The destruction save meets the same failure without throwing.
  EXPECT_NO_THROW(s.reset());
}

TEST_F(BaseSettingsTest, AssignCopiesAllButNameWithinTheClassFamily) {
  TDerivedKinds source;
  source.AutoLoad = false;
  source.Name = "source";
  source.Tag = 4;
  source.RegistryKey = "Software\\Source";
  source.Width = 1;
  source.Lines = {"x"};
  source.Extra = 7;
  int calls = 0;
  source.OnChange = [&calls] { ++calls; };

  TAllKinds base;
  base.AutoLoad = true;
  base.Name = "base";
  // Everything published but Name is copied, including Tag, AutoLoad, RegistryKey and the event.
  base.Assign(source);  // derived into base class: allowed
  EXPECT_EQ(base.Name, "base");
  EXPECT_EQ(base.Tag, 4);
  EXPECT_FALSE(base.AutoLoad);
  EXPECT_EQ(base.RegistryKey, "Software\\Source");
  EXPECT_EQ(base.Width, 1);
  EXPECT_EQ(base.Lines, TStrings{"x"});
  ASSERT_TRUE(base.OnChange);
  base.OnChange();
  EXPECT_EQ(calls, 1);

  TDerivedKinds derived;
  derived.AutoLoad = false;
  try {
    // The error text shows Assign refuses a TAllKinds source for a TDerivedKinds target.
    derived.Assign(base);  // base into derived: refused
    ADD_FAILURE() << "no error raised";
  } catch (const common::EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TAllKinds to a TDerivedKinds");
  }
  TOther other;
  other.AutoLoad = false;
  EXPECT_THROW(other.Assign(source), common::EConvertError);

  // The free function copies across classes, by name and only where the kinds agree.
  common::CopyPublishedProps(source, other);
  EXPECT_EQ(other.Width, "wide");
  EXPECT_EQ(other.Tag, 4);
}

}  // namespace
