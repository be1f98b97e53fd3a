// Both windows, fresh for each test, set up as start-up leaves them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "panel/OndravaNpas.h"
#include "panel/Start.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/window/SaveDialog.h"
#include "platform/window/TestInput.h"
#include "tests/support/Hooks.h"
#include "tests/support/MessageLog.h"
#include "video/Videofenster.h"

namespace testing_support {

class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageLog().clear();
    panel_ = std::make_unique<TForm1>();
    Form1 = panel_.get();
    video_ = std::make_unique<TForm2>();
    Form2 = video_.get();
    video_->DoCreate();
    StartzustandHerstellen();
    Form1->Show();
  }
  void TearDown() override {
    RestoreHooks();
    // Hidden while both are whole, as the application object hides its forms.
    video_->Visible = false;
    panel_->Visible = false;
    video_.reset();
    panel_.reset();
    Form1 = nullptr;
    Form2 = nullptr;
  }

 private:
  std::unique_ptr<TForm1> panel_;
  std::unique_ptr<TForm2> video_;
};

inline void Click(TButton& button) { platform::test_input::Click(button); }

}  // namespace testing_support
