/*
 * Runs a handler and passes what it throws to the Application's error report; with no Application
 * the exception still ends here, unreported.
 */
#include "platform/window/Events.h"

#include <exception>
#include <stdexcept>

#include "platform/window/Application.h"

namespace platform {

void Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    if (Application) Application->ShowException(error);
  } catch (...) {
    if (Application) Application->ShowException(std::runtime_error("Unbekannter Fehler."));
  }
}

}  // namespace platform
