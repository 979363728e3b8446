/*
 * Tests WithUserPath, which rewrites a message so that a staged path reads as the user's path
 * wherever it stands as a whole name: before a quote, a "/", or a period that ends the text. Names
 * that only begin with the staged path, followed by "-", letters or ".part", are left alone.
 */
#include "editor/publish/user_path.h"

#include <gtest/gtest.h>

namespace {

// What a staged copy's failure says, told with the user's own path.
TEST(WithUserPath, NamesTheUsersPathWhereverTheStagedOneStands) {
  const QString staged = QStringLiteral("/out/.book.exe.new");
  const QString user = QStringLiteral("/out/book.exe");
  const struct {
    const char* message;
    const char* told;
  } cases[] = {
      {"Cannot write \"/out/.book.exe.new\": No space left on device",
       "Cannot write \"/out/book.exe\": No space left on device"},
      {"Cannot copy /out/.book.exe.new/files/1.jpg to /out/.book.exe.new/files/2.jpg.",
       "Cannot copy /out/book.exe/files/1.jpg to /out/book.exe/files/2.jpg."},
      {"It ends with /out/.book.exe.new.", "It ends with /out/book.exe."},
      // Names that only begin the same way are other files.
      {"Cannot write /out/.book.exe.new-2 or /out/.book.exe.newer or /out/.book.exe.new.part",
       "Cannot write /out/.book.exe.new-2 or /out/.book.exe.newer or /out/.book.exe.new.part"},
      {"Nothing staged here", "Nothing staged here"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithUserPath(QString::fromUtf8(c.message), staged, user), QString::fromUtf8(c.told)) << c.message;
  // An empty staged path leaves the message unchanged.
  EXPECT_EQ(WithUserPath(QStringLiteral("any text"), QString(), user), QStringLiteral("any text"));
}

}  // namespace
