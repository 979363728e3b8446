/*
 * Checks how image files are picked for import and put in page order: by the number in each file
 * name and by the extension of the file name.
 */
#include "editor/import/page_images.h"

#include <gtest/gtest.h>

namespace {

// Numeric order, not text order; a name that is no number is left out instead of breaking
// the sort.
TEST(PageImages, SortsByPageNumber) {
  // Text order would put 10.jpg before 2.jpg. Here a.jpg, .jpg and 1.5.jpg are expected to be
  // dropped, while 9.JPG is kept.
  const QStringList files{"/w/10.jpg", "/w/2.jpg",  "/w/12.jpg", "/w/1.jpg",   "/w/a.jpg",
                          "/w/9.JPG",  "/w/11.jpg", "/w/3.jpg",  "/w/1.5.jpg", "/w/4.jpg",
                          "/w/8.jpg",  "/w/5.jpg",  "/w/7.jpg",  "/w/.jpg",    "/w/6.jpg"};
  EXPECT_EQ(SortPageImages(files),
            (QStringList{"/w/1.jpg", "/w/2.jpg", "/w/3.jpg", "/w/4.jpg", "/w/5.jpg", "/w/6.jpg", "/w/7.jpg", "/w/8.jpg",
                         "/w/9.JPG", "/w/10.jpg", "/w/11.jpg", "/w/12.jpg"}));
}

TEST(PageImages, TakesPicturesByExtension) {
  struct Case {
    const char* name;
    bool taken;
  };
  // Only the extension of the last path part counts, so /w.jpg/a is refused, and JPG matches in
  // either case.
  const Case cases[] = {
      {"/w/1.jpg", true},  {"/w/1.JPG", true}, {"/w/a.bmp", true}, {"/w/a.tif", true},
      {"/w/a.tiff", true}, {"/w/a.gif", true}, {"/w/a.g", true},   {"/w/a.jpeg", false},
      {"/w/a.png", false}, {"/w/a", false},    {"/w/a.", false},   {"/w.jpg/a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPageImageFile(c.name), c.taken) << c.name;
}

}  // namespace
