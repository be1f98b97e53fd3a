// The application object in the page: the browser's event loop is the
// message loop, and the page is always there to show windows on.
#include "platform/window/Application.h"

#include <emscripten/emscripten.h>

#include "platform/pure/Title.h"
#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"

void TApplication::Initialize() {
  if (!connection_) connection_ = std::make_shared<int>(0);
}

namespace platform {

// Leaves main to the browser, whose events then drive the program; what
// main made stays alive, as it would while a desktop loop runs.
void RunMessageLoop() { emscripten_exit_with_live_runtime(); }

// A page cannot close itself: it shows that the program has ended.
void QuitMessageLoop() { ondrava_program_ended(); }

bool MessageLoopOutlivesMain() { return true; }

}  // namespace platform

void TApplication::ProcessMessages() {}

std::string TApplication::Title() const { return platform::ApplicationTitleFromPath("OndravaN"); }
