// The save dialog's filter, read once for every window system: its
// "description|pattern" pairs in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/SaveDialog.h"

using platform::SaveFileType;

TEST(FileTypes, ThePairsOfTheFilterInOrderAndNoTypeWithoutAPattern) {
  struct Case {
    std::string filter;
    std::vector<SaveFileType> types;
  };
  // A separator is what makes a type: "GIF-Animation" at the end has none after it and is dropped,
  // while "Leer|" has one and is kept with an empty pattern. An empty description is kept too, so
  // later pairs do not shift.
  const Case cases[] = {
      {"Bitmap (*.bmp)|*.bmp|GIF-Animation (*.gif)|*.gif",
       {{"Bitmap (*.bmp)", "*.bmp"}, {"GIF-Animation (*.gif)", "*.gif"}}},
      {"Bitmap|*.bmp", {{"Bitmap", "*.bmp"}}},
      {"", {}},
      {"Bitmap (*.bmp)", {}},
      {"Bitmap (*.bmp)|*.bmp|GIF-Animation", {{"Bitmap (*.bmp)", "*.bmp"}}},
      {"|*.bmp|Leer|", {{"", "*.bmp"}, {"Leer", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FileTypes(c.filter), c.types) << c.filter;
}
