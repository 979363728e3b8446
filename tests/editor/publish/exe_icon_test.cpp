#include "editor/publish/exe_icon.h"

#include <QFile>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "icon_fixture.h"
#include "platform/resources/icon_file.h"
#include "platform/resources/resource_module.h"
#include "platform/resources/resource_update.h"

namespace {

// These are the resource names the tests look up: the main icon group by its text name, and the
// icon and group types by number.
const ResourceName kMainIcon = ResourceName::Text(kMainIconName);
const ResourceName kIconType = ResourceName::Number(kRtIcon);
const ResourceName kGroupType = ResourceName::Number(kRtGroupIcon);

// Returns the resource's bytes, or an empty array when the resource is missing or cannot be read,
// so comparisons against expected data fail in both cases.
QByteArray ResourceData(const ResourceModule& module, const ResourceName& type, const ResourceName& name) {
  std::span<const std::uint8_t> data;
  const auto index = module.Find(type, name);
  if (!index || module.Data(*index, data) != 0) return {};
  return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

ResourceModule LoadModule(const QString& path) {
  ResourceModule module;
  // This uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
  // value; a failed load is reported and the module is still returned.
  EXPECT_EQ(module.Load(QFile::encodeName(path).toStdString()), 0);
  return module;
}

// Turns a thrown exception into its message and a normal return into "no error", so a missing
// failure shows up as a mismatched message.
std::string ErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

class ReplaceIconTest : public testing::Test {
 protected:
  PublishScratch scratch;
  // Each test gets its own copy of the player in its own temporary folder.
  QString player = scratch.CopyOfPlayer(QStringLiteral("book.exe"));
  QString icon = scratch.File(QStringLiteral("new.ico"));
};

TEST_F(ReplaceIconTest, ThreeImagesBecomeIcons1To3AndA48ByteGroup) {
  const std::vector<QByteArray> images{QByteArray(100, 'a'), QByteArray(200, 'b'), QByteArray(300, 'c')};
  WriteFileBytes(icon, MakeIcon(images));
  ASSERT_TRUE(ReplaceExeIcon(icon, player));

  const ResourceModule module = LoadModule(player);
  // Images keep their order: image i of the icon file becomes icon resource i + 1, in the language
  // kIconLanguage.
  for (std::uint16_t id = 1; id <= 3; ++id) {
    EXPECT_EQ(module.Languages(kIconType, ResourceName::Number(id)), std::vector<std::uint16_t>{kIconLanguage});
    EXPECT_EQ(ResourceData(module, kIconType, ResourceName::Number(id)), images[id - 1]) << id;
  }
  const QByteArray group = ResourceData(module, kGroupType, kMainIcon);
  // The group is a 6-byte header plus one 14-byte entry per image: 6 + 3 * 14 = 48.
  ASSERT_EQ(group.size(), 48);
  const auto parsed = ParseIconGroup(std::span(reinterpret_cast<const std::uint8_t*>(group.data()), 48));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->type, 1);
  EXPECT_EQ(parsed->entries[2].id, 3);
  // MakeIcon gives image i a width of 16 * (i + 1), so the third image is 48 wide; its size of 300
  // bytes is carried over.
  EXPECT_EQ(parsed->entries[2].info.width, 48);
  EXPECT_EQ(parsed->entries[2].info.bytesInRes, 300u);
  EXPECT_EQ(module.Languages(kGroupType, kMainIcon), std::vector<std::uint16_t>{kIconLanguage});
  // Extracting the group must rebuild the original icon file exactly, offsets included.
  const auto back = ExtractGroupIcon(module, kMainIcon);
  ASSERT_TRUE(back);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back->data()), static_cast<qsizetype>(back->size())),
            MakeIcon(images));
}

TEST_F(ReplaceIconTest, OldImagesGoAndOtherResourcesStay) {
  // The default icon has three images; other languages and other resources are not touched.
  ResourceUpdate update;
  ASSERT_EQ(update.Begin(QFile::encodeName(player).toStdString(), false), 0);
  // This adds an unrelated resource that the icon replacement must leave in place.
  ASSERT_EQ(update.Put(ResourceName::Text("EXE"), ResourceName::Text("OTHER"), 0, std::vector<std::uint8_t>{7}), 0);
  ASSERT_EQ(update.Commit(), 0);

  WriteFileBytes(icon, MakeIcon({QByteArray(64, 'z')}));
  ASSERT_TRUE(ReplaceExeIcon(icon, player));
  const ResourceModule module = LoadModule(player);
  EXPECT_EQ(ResourceData(module, kIconType, ResourceName::Number(1)), QByteArray(64, 'z'));
  // The one-image icon removes images 2 and 3 of the old three-image icon instead of leaving them
  // behind.
  EXPECT_FALSE(module.Find(kIconType, ResourceName::Number(2)));
  EXPECT_FALSE(module.Find(kIconType, ResourceName::Number(3)));
  EXPECT_EQ(ResourceData(module, ResourceName::Text("EXE"), ResourceName::Text("OTHER")), QByteArray(1, 7));
  // The three entries are the new image, the main group and the added resource, so nothing else
  // was left over.
  EXPECT_EQ(module.Entries().size(), 3u);
}

TEST_F(ReplaceIconTest, AnIconOfExactly1MiBIsAccepted) {
  // The icon header and one directory entry take 6 + 16 = 22 bytes, so this file is exactly
  // 1048576 bytes.
  WriteFileBytes(icon, MakeIcon({QByteArray(1048576 - 22, 'i')}));
  ASSERT_EQ(QFile(icon).size(), 1048576);
  EXPECT_TRUE(ReplaceExeIcon(icon, player));
  EXPECT_EQ(ResourceData(LoadModule(player), kIconType, ResourceName::Number(1)).size(), 1048576 - 22);
}

struct IconFailure {
  const char* what;
  std::function<void(const QString& icon, const QString& player)> prepare;
  std::string message;
};

// Lets gtest name each parameter by its description in the test output.
void PrintTo(const IconFailure& value, std::ostream* out) { *out << value.what; }

class ReplaceIconFailure : public ReplaceIconTest, public testing::WithParamInterface<IconFailure> {};

TEST_P(ReplaceIconFailure, NamesTheStepAndLeavesTheProgramAsItWas) {
  WriteFileBytes(icon, MakeIcon({QByteArray(64, 'z')}));
  GetParam().prepare(icon, player);
  // Captured after prepare, so the comparison checks only what ReplaceExeIcon itself did; a
  // removed program counts as empty both times.
  const QByteArray before = QFile::exists(player) ? ReadFileBytes(player) : QByteArray();
  EXPECT_EQ(ErrorOf([&] { ReplaceExeIcon(icon, player); }), GetParam().message);
  EXPECT_EQ(QFile::exists(player) ? ReadFileBytes(player) : QByteArray(), before);
}

// Replaces the main icon group with raw bytes, in the language the replacement looks for.
void SetMainIconGroup(const QString& player, std::vector<std::uint8_t> group) {
  ResourceUpdate update;
  ASSERT_EQ(update.Begin(QFile::encodeName(player).toStdString(), false), 0);
  ASSERT_EQ(update.Put(kGroupType, kMainIcon, kIconLanguage, group), 0);
  ASSERT_EQ(update.Commit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceIconFailure,
    testing::Values(
        IconFailure{"one byte over 1 MiB",
                    [](const QString& icon, const QString&) {
                      // This is one byte more than the largest accepted file above: 1048577 bytes.
                      WriteFileBytes(icon, MakeIcon({QByteArray(1048576 - 21, 'i')}));
                    },
                    "Resource update error: Icon file is too large"},
        IconFailure{"program file given as icon",
                    [](const QString& icon, const QString&) { WriteFileBytes(icon, "MZ" + QByteArray(100, '\0')); },
                    "Resource update error: Icon file is invalid"},
        IconFailure{"directory cut short",
                    [](const QString& icon, const QString&) { WriteFileBytes(icon, MakeIcon({"abc"}).left(20)); },
                    "Resource update error: Icon file is invalid"},
        IconFailure{"image end overflows",
                    [](const QString& icon, const QString&) {
                      QByteArray bytes = MakeIcon({"abc"});
                      // Offset 18 is the first entry's image offset (6 header bytes plus 12).
                      // Setting it to its maximum makes offset plus size overflow 32 bits.
                      bytes.replace(18, 4, QByteArray("\xff\xff\xff\xff", 4));
                      WriteFileBytes(icon, bytes);
                    },
                    "Resource update error: Icon file is invalid"},
        IconFailure{"missing program", [](const QString&, const QString& player) { QFile::remove(player); },
                    "Resource update error: BeginUpdateResource failed (1)(2)"},
        IconFailure{"program without resource section",
                    [](const QString&, const QString& player) { WriteFileBytes(player, "#!/bin/sh\n"); },
                    "Resource update error: BeginUpdateResource failed (1)(8)"},
        IconFailure{"program without its icon group",
                    [](const QString&, const QString& player) {
                      ResourceUpdate update;
                      // Committing with true and no puts leaves a program without the main icon
                      // group.
                      ASSERT_EQ(update.Begin(QFile::encodeName(player).toStdString(), true), 0);
                      ASSERT_EQ(update.Commit(), 0);
                    },
                    "Resource update error: FindResource failed (1)(2)"},
        IconFailure{"icon group shorter than its count",
                    [](const QString&, const QString& player) {
                      SetMainIconGroup(player, {0, 0, 1, 0, 3, 0, 1, 2});
                    },
                    "Resource update error: LockResource failed (1)(22)"},
        IconFailure{"images overlapping beyond the room of the program",
                    [](const QString& icon, const QString&) {
                      // Three entries naming the same 1 MiB image: 3 MiB of icon resources.
                      QByteArray bytes = MakeIcon({QByteArray(1048576 - 54, 'o'), {}, {}});
                      // Entry n's size and offset fields start at 6 + 16 * n + 8. Copying entry
                      // 0's fields from offset 14 makes all three entries name the one image,
                      // while the file stays at 1048576 bytes.
                      for (int entry = 1; entry <= 2; ++entry) bytes.replace(6 + 16 * entry + 8, 8, bytes.mid(14, 8));
                      WriteFileBytes(icon, bytes);
                    },
                    "Resource update error: UpdateResource failed (3)(28)"}));

TEST(ReplaceIconMissingFile, AnIconThatCannotBeOpenedIsAFileError) {
  PublishScratch scratch;
  const QString player = scratch.CopyOfPlayer(QStringLiteral("book.exe"));
  const std::string message = ErrorOf([&] { ReplaceExeIcon(scratch.File(QStringLiteral("none.ico")), player); });
  // The message names the missing file and is not worded as a resource update error.
  EXPECT_NE(message.find("none.ico"), std::string::npos) << message;
  EXPECT_EQ(message.find("Resource update error"), std::string::npos) << message;
}

TEST(ResourceLanguage, IsTheFirstLanguageOrZero) {
  PublishScratch scratch;
  const QString player = scratch.CopyOfPlayer(QStringLiteral("book.exe"));
  ResourceUpdate update;
  ASSERT_EQ(update.Begin(QFile::encodeName(player).toStdString(), false), 0);
  // Two languages go under one name, put in the order 2052 then 1031.
  ASSERT_EQ(update.Put(kIconType, ResourceName::Number(9), 2052, std::vector<std::uint8_t>{1}), 0);
  ASSERT_EQ(update.Put(kIconType, ResourceName::Number(9), 1031, std::vector<std::uint8_t>{1}), 0);
  ASSERT_EQ(update.Commit(), 0);
  const ResourceModule module = LoadModule(player);
  // 1031 comes back although it was put second, so "first" follows the module's order, not the
  // order of insertion.
  EXPECT_EQ(GetResourceLanguage(module, kIconType, ResourceName::Number(9)), 1031);
  EXPECT_EQ(GetResourceLanguage(module, kGroupType, kMainIcon), kIconLanguage);
  // A name with no resource gives 0.
  EXPECT_EQ(GetResourceLanguage(module, kIconType, ResourceName::Number(10)), 0);
}

}  // namespace
