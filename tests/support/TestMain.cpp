// Runs GUI tests with one application object, on the Win32 backend (under
// Wine here) and in the web build (under node, with a page that shows
// nothing). Message boxes are recorded and progress boxes stood in for
// instead of shown, so no test can block on one.
#include <gtest/gtest.h>

#include "platform/window/Application.h"
#include "platform/window/Dialogs.h"
#include "platform/window/LongWork.h"
#include "tests/support/MessageLog.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  Application->Initialize();
  platform::SetMessageBoxPresenter(testing_support::RecordMessageBox);
  platform::SetProgressPresenter(testing_support::QuietProgress);
  return RUN_ALL_TESTS();
}
