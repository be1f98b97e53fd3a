// The names Windows' own paths refuse, read from the text alone: every part
// after the root, whatever the root's form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pure/RefusedNames.h"

TEST(RefusedNames, EveryPartAfterTheRootIsChecked) {
  struct Case {
    std::string path;
    bool refused;
  };
  // In these literals a doubled backslash before x01 is a separator and a file name, while a
  // single one writes a control byte. A device name is judged by the part before the first dot,
  // ignoring case and trailing spaces: "LPT9 .bmp" counts as LPT9, but CON01 and COM10 are
  // ordinary names. The bytes C2 B9 are a superscript one in UTF-8, which counts as a digit after
  // COM. The parts "." and ".." pass although other trailing dots are refused.
  const std::vector<Case> cases = {
      {"C:\\Bilder\\x01.bmp", false},
      {"C:/Bilder/x01.bmp", false},
      {"\\\\?\\C:\\Bilder\\x01.bmp", false},
      {"\\\\server\\share\\x01.bmp", false},
      {"\\\\?\\UNC\\server\\share\\x01.bmp", false},
      {"C:\\Bilder\\.\\x01.bmp", false},
      {"C:\\Bilder\\..\\x01.bmp", false},
      {"CON01.bmp", false},
      {"COM10.bmp", false},
      {"console.bmp", false},
      {".ondrava.bmp", false},
      {"a b.bmp", false},
      {"C:\\Bilder\\a:b.bmp", true},
      {"\\\\?\\C:\\Bilder\\a:b.bmp", true},
      {"a<b.bmp", true},
      {"a>b.bmp", true},
      {"a|b.bmp", true},
      {"a?b.bmp", true},
      {"a*b.bmp", true},
      {"a\"b.bmp", true},
      {"a\x01.bmp", true},
      {"bmp ", true},
      {"bmp.", true},
      {"C:\\Ordner.\\x01.bmp", true},
      {"CON.bmp", true},
      {"nul.bmp", true},
      {"Com1.txt.bmp", true},
      {"LPT9 .bmp", true},
      {"aux", true},
      {"COM\xC2\xB9.bmp", true},
      {"C:\\PRN\\x01.bmp", true},
      {"\\\\server\\share\\NUL\\x01.bmp", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::RefusedByWindows(c.path), c.refused) << c.path;
  }
}
