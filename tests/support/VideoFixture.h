// A fresh video window per test, reached through Form2 as the program reaches it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/pure/PixelBuffer.h"
#include "tests/support/Hooks.h"
#include "tests/support/MessageLog.h"
#include "video/Videofenster.h"

namespace testing_support {

class VideoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageLog().clear();
    form_ = std::make_unique<TForm2>();
    Form2 = form_.get();
    form_->DoCreate();
    Form2->Verzoegerung = 40;
  }
  void TearDown() override {
    RestoreHooks();
    form_->Visible = false;  // as the application object hides its forms
    form_.reset();
    Form2 = nullptr;
  }

 private:
  std::unique_ptr<TForm2> form_;
};

// Lets `allowed` more frame images be allocated, then refuses every one.
inline void FailAllocationsAfter(int allowed) {
  auto remaining = std::make_shared<int>(allowed);
  platform::SetAllocationGate([remaining](std::size_t) { return (*remaining)-- > 0; });
}

}  // namespace testing_support
