/*
 * Tests Registry, a store of typed values (string, integer, binary) kept in files under a root
 * folder. Keys are opened by backslash paths, and key and value names match without regard to
 * case. Values must outlive the Registry object that wrote them, and errors come as RegistryError
 * with fixed texts. Further tests cover key names that try to leave the root, file modes, a
 * damaged values file, and how RegistryRoot picks its folder from the environment.
 */
#include "platform/registry.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>

namespace {

using platform::RegDataType;
using platform::Registry;
using platform::RegistryError;

class RegistryTest : public ::testing::Test {
 protected:
  ScopedTempDir FDir;
  // FReg is declared after FDir, so FDir already exists when FReg is built from its path.
  Registry FReg{FDir.Path()};

  // Returns the text of a RegistryError thrown by f, or an empty string when f returns normally;
  // any other exception passes through.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const RegistryError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(RegistryTest, ValuesOfEveryTypeSurviveAFreshOpen) {
  ASSERT_TRUE(FReg.OpenKey("Software\\Corvale\\Leafcast\\Setting", true));
  // The binary value holds a NUL, CR, LF and a 0xFF byte, all of which must come back unchanged.
  const std::string binary("a\0b\r\n\xff", 6);
  // The string mixes "=", quotes, a backslash, a tab and a non-ASCII letter.
  FReg.WriteString("FontName", "Tahoma = \"x\"\\n\tü");
  FReg.WriteInteger("LineColor", -1);
  FReg.WriteInteger("Zero", 0);
  FReg.WriteBinaryData("List", binary);
  FReg.WriteString("Empty", "");

  Registry other(FDir.Path());
  // The path is spelled in another case, and each read below uses another case for the value name.
  ASSERT_TRUE(other.OpenKeyReadOnly("software\\CORVALE\\leafcast\\setting"));
  EXPECT_EQ(other.ReadString("fontname"), "Tahoma = \"x\"\\n\tü");
  EXPECT_EQ(other.ReadInteger("LINECOLOR"), -1);
  EXPECT_EQ(other.ReadInteger("Zero"), 0);
  EXPECT_EQ(other.ReadBinaryData("list"), binary);
  EXPECT_TRUE(other.ValueExists("Empty"));
  EXPECT_EQ(other.ReadString("Empty"), "");
  EXPECT_EQ(other.GetDataType("List"), RegDataType::Binary);
  EXPECT_EQ(other.GetDataType("Missing"), RegDataType::None);
  // Names come back in write order and in the spelling they were first written with.
  EXPECT_EQ(other.GetValueNames(), (std::vector<std::string>{"FontName", "LineColor", "Zero", "List", "Empty"}));
}

TEST_F(RegistryTest, RewritingAValueKeepsItsFirstSpellingAndPlace) {
  ASSERT_TRUE(FReg.OpenKey("K", true));
  FReg.WriteInteger("Width", 1);
  FReg.WriteInteger("Height", 2);
  // Rewriting under another case changes the value to a string but keeps the name "Width" and its
  // place in the list.
  FReg.WriteString("WIDTH", "wide");
  EXPECT_EQ(FReg.GetValueNames(), (std::vector<std::string>{"Width", "Height"}));
  EXPECT_EQ(FReg.ReadString("width"), "wide");
  EXPECT_TRUE(FReg.DeleteValue("width"));
  EXPECT_FALSE(FReg.ValueExists("Width"));
  // The value is already gone, so a second delete reports false.
  EXPECT_FALSE(FReg.DeleteValue("width"));
}

TEST_F(RegistryTest, WrongTypeRaisesTheInvalidDataTypeText) {
  ASSERT_TRUE(FReg.OpenKey("K", true));
  FReg.WriteString("Text", "12");
  FReg.WriteInteger("Number", 12);
  EXPECT_EQ(ErrorOf([&] { FReg.ReadInteger("Text"); }), "Invalid data type for 'Text'");
  EXPECT_EQ(ErrorOf([&] { FReg.ReadString("Number"); }), "Invalid data type for 'Number'");
  EXPECT_EQ(ErrorOf([&] { FReg.ReadBinaryData("Number"); }), "Invalid data type for 'Number'");
  // A missing value raises for ReadInteger but reads as empty for ReadString.
  EXPECT_EQ(ErrorOf([&] { FReg.ReadInteger("Missing"); }), "Invalid data type for 'Missing'");
  EXPECT_EQ(FReg.ReadString("Missing"), "");  // a missing string is just empty
}

TEST_F(RegistryTest, WritesThatCannotBeStoredRaiseTheFailedToSetText) {
  // No key has been opened yet, so there is nowhere to store the value.
  EXPECT_EQ(ErrorOf([&] { FReg.WriteString("NoKeyOpen", "x"); }), "Failed to set data for 'NoKeyOpen'");
  ASSERT_TRUE(FReg.OpenKey("K", true));
  FReg.WriteString("A", "1");
  // After a read-only reopen of the same key, writes must fail.
  ASSERT_TRUE(FReg.OpenKeyReadOnly("K"));
  EXPECT_EQ(ErrorOf([&] { FReg.WriteString("A", "2"); }), "Failed to set data for 'A'");

  // The store's root is an ordinary file, so no key can be created beneath it.
  Registry nowhere(FDir / "file-not-folder");
  ASSERT_EQ(platform::WriteFileAtomically(FDir / "file-not-folder", "x"), "");
  EXPECT_FALSE(nowhere.OpenKey("K", true));
  EXPECT_EQ(ErrorOf([&] { nowhere.WriteInteger("B", 1); }), "Failed to set data for 'B'");
}

TEST_F(RegistryTest, OpeningWithoutCreateNeedsAnExistingKey) {
  EXPECT_FALSE(FReg.OpenKey("Software\\New", false));
  EXPECT_FALSE(FReg.KeyExists("Software\\New"));
  // The leading backslash stands for the root, so this is the same key as "Software\\New", and
  // CurrentPath drops the backslash.
  EXPECT_TRUE(FReg.OpenKey("\\Software\\New", true));  // leading "\" is the root
  EXPECT_TRUE(FReg.KeyExists("SOFTWARE\\NEW"));
  EXPECT_EQ(FReg.CurrentPath(), "Software\\New");
  EXPECT_FALSE(FReg.OpenKey("", true));
  // Deleting "Software" removes its subkey "New" too.
  EXPECT_TRUE(FReg.DeleteKey("Software"));
  EXPECT_FALSE(FReg.KeyExists("Software\\New"));
}

TEST_F(RegistryTest, KeyNamesCannotLeaveTheStore) {
  // Each name carries "..", "." or the values file name, which could otherwise reach outside the
  // root or onto the store's own file.
  for (const char* key : {"..\\..\\escape", "a/../../b", ".", "..", "a\\.values"}) {
    SCOPED_TRACE(key);
    Registry reg(FDir / "root");
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString("V", key);
  }
  // Only the "root" folder may appear in FDir.
  for (const auto& entry : std::filesystem::directory_iterator(FDir.Path())) EXPECT_EQ(entry.path().filename(), "root");
  Registry reg(FDir / "root");
  // Such a name still works as a key, reading back what was written under it.
  ASSERT_TRUE(reg.OpenKeyReadOnly("a/../../b"));
  EXPECT_EQ(reg.ReadString("V"), "a/../../b");
}

TEST_F(RegistryTest, FilesAreForTheUserAloneAndLeaveNoTemporaries) {
  ASSERT_TRUE(FReg.OpenKey("Software\\K", true));
  FReg.WriteString("A", "1");
  FReg.WriteString("B", "2");
  size_t files = 0;
  // Only one regular file may exist, because both values share the key's single values file and
  // writes leave no temporary files behind.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FDir.Path())) {
    struct stat st {};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    if (S_ISREG(st.st_mode)) {
      ++files;
      // Regular files must be exactly 0600, and folders must give no rights to group or others.
      EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
    } else {
      EXPECT_EQ(st.st_mode & 0077, 0u) << entry.path();
    }
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(RegistryTest, ADamagedFileIsKeptAsideAndItsGoodValuesStay) {
  ASSERT_TRUE(FReg.OpenKey("K", true));
  FReg.WriteString("Good", "yes");
  // The values of key "K" sit in "k/.values", so on disk the folder name is lower case.
  const std::string file = FDir / "k/.values";
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(file, text));
  // Appends a line that names a type but has a bad number, and a line that cannot be parsed.
  text += "dword Broken=not-a-number\ngarbage line\n";
  ASSERT_EQ(platform::WriteFileAtomically(file, text), "");

  EXPECT_EQ(FReg.ReadString("Good"), "yes");
  // The broken value is dropped while "Good" stays readable.
  EXPECT_FALSE(FReg.ValueExists("Broken"));
  FReg.WriteString("New", "1");
  EXPECT_EQ(FReg.ReadString("Good"), "yes");
  EXPECT_EQ(FReg.ReadString("New"), "1");
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(FDir / "k")) {
    // The damaged file is set aside under a ".values.damaged." prefix and must still hold the bad
    // text.
    if (entry.path().filename().string().rfind(".values.damaged.", 0) == 0) {
      std::string old;
      ASSERT_TRUE(platform::ReadWholeFile(entry.path(), old));
      kept = old.find("garbage line") != std::string::npos;
    }
  }
  EXPECT_TRUE(kept);
}

// The override variable wins; without it the root is XDG_CONFIG_HOME plus the program's subfolder,
// and without that it is the same subfolder under HOME/.config.
TEST(RegistryRootTest, FollowsTheOverrideElseTheConfigFolder) {
  {
    ScopedEnv root("LEAFCAST_REGISTRY_DIR", "/somewhere/store");
    EXPECT_EQ(platform::RegistryRoot(), "/somewhere/store");
  }
  ScopedEnv noRoot("LEAFCAST_REGISTRY_DIR", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(platform::RegistryRoot(), "/cfg/leafcast/registry");
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(platform::RegistryRoot(), "/home/someone/.config/leafcast/registry");
}

}  // namespace
