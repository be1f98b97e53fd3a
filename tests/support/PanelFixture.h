// Both windows, fresh for each test, set up as start-up leaves them.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>

#include <memory>

#include "panel/OndravaNpas.h"
#include "panel/Start.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/qt/SaveDialog.h"
#include "platform/qt/private/ControlParts.h"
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
    video_.reset();
    panel_.reset();
    Form1 = nullptr;
    Form2 = nullptr;
  }

 private:
  std::unique_ptr<TForm1> panel_;
  std::unique_ptr<TForm2> video_;
};

inline void Click(TButton& button) {
  static_cast<QAbstractButton&>(*button.Parts().widget).click();
}

}  // namespace testing_support
