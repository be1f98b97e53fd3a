// Runs GUI tests on the Win32 backend, under Wine here, with one application
// object. Message boxes are recorded instead of shown, so no test can block on one.
#include <gtest/gtest.h>

#include "platform/window/Application.h"
#include "platform/window/Dialogs.h"
#include "tests/support/MessageLog.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  Application->Initialize();
  platform::SetMessageBoxPresenter(testing_support::RecordMessageBox);
  return RUN_ALL_TESTS();
}
