// Both windows, fresh for each test, set up as start-up leaves them.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>

#include <memory>

#include "MessageLog.h"
#include "panel/OndravaNpas.h"
#include "panel/Start.h"
#include "pure/PixelBuffer.h"
#include "qt/ControlParts.h"
#include "qt/SaveDialog.h"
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
    platform::SetSaveDialogAnswer(nullptr);
    platform::SetAllocationGate(nullptr);
    Form2->StopVideo();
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
