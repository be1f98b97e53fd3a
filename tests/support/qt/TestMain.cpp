// Runs GUI tests on Qt's offscreen platform with one application object, or
// on the platform ONDRAVA_TEST_PLATFORM names (wayland, under a compositor
// the test runner started). Message boxes are recorded and progress boxes
// stood in for instead of shown, so no test can block on one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/Application.h"
#include "platform/window/Dialogs.h"
#include "platform/window/LongWork.h"
#include "tests/support/MessageLog.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* platform = std::getenv("ONDRAVA_TEST_PLATFORM");
  setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
  // The offscreen platform cannot raise windows and says so on every Show.
  setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
  TApplication application(argc, argv);
  Application->Initialize();
  platform::SetMessageBoxPresenter(testing_support::RecordMessageBox);
  platform::SetProgressPresenter(testing_support::QuietProgress);
  return RUN_ALL_TESTS();
}
