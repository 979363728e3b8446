// The scratch folder of a run: what an interrupted run left goes before the run starts, and
// the folder goes when the run ends, whether it returned or failed.
#include "editor/jobs/scratch_folder.h"
#include "tests/support/files.h"
#include "tests/support/scoped_temp_dir.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

TEST(InScratchFolderTest, TheRunStartsWithoutLeftoversAndLeavesNothingHoweverItEnds) {
  ScopedTempDir temp;
  const std::string folder = temp / "Publish";
  TModalJob job;
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a failed run" : "a run that returned");
    WriteFile(folder + "/files/normalpic/1.jpg", "a page of an older book");
    bool leftoverSeen = true;
    const auto run = [&] {
      leftoverSeen = fs::exists(folder + "/files/normalpic/1.jpg");
      WriteFile(folder + "/files/normalpic/2.jpg", "this run's page");
      if (fails) throw std::runtime_error("page 2 cannot be read");
      return 2;
    };
    if (fails) {
      EXPECT_THROW(InScratchFolder(job, QString::fromStdString(folder), run), std::runtime_error);
    } else {
      EXPECT_EQ(InScratchFolder(job, QString::fromStdString(folder), run), 2);
    }
    EXPECT_FALSE(leftoverSeen);
    EXPECT_FALSE(fs::exists(folder));
  }
}

}  // namespace
