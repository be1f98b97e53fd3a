/*
 * Each call reaches gl_ only once MakeCurrent has succeeded; otherwise queries answer 0 or false,
 * and uploads and presents are dropped silently.
 */
#include "platform/desktop/OpenGlCard.h"

#include <chrono>

#include "platform/window/GpuPresenter.h"

namespace platform {

void OpenGlCard::Timed(GpuPresenter& presenter, const std::function<void()>& present) {
  const auto begun = std::chrono::steady_clock::now();
  present();
  // Read after present() has run, so a request made during it measures that same present.
  if (!measuring_) return;
  // Cleared before the report, so a request made inside Measured stands for the next present.
  measuring_ = false;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begun;
  presenter.Measured(took.count());
}

int OpenGlCard::GreatestSide() { return MakeCurrent() ? gl_.GreatestSide() : 0; }

int OpenGlCard::GreatestLayers() { return MakeCurrent() ? gl_.GreatestLayers() : 0; }

bool OpenGlCard::Hold(int texel_width, int texel_rows, int layers) {
  return MakeCurrent() && gl_.Hold(texel_width, texel_rows, layers);
}

void OpenGlCard::Upload(int layer, const std::uint8_t* bits, int texel_width, int rows, int rest) {
  if (MakeCurrent()) gl_.Upload(layer, bits, texel_width, rows, rest);
}

bool OpenGlCard::Held() { return MakeCurrent() && gl_.Held(); }

void OpenGlCard::Show(int layer, const LayerPlace& place, std::uint32_t background) {
  if (!MakeCurrent()) return;
  // Asked anew for every present, so the drawing uses the size just reported.
  const ClientArea client = ReadyForPresent();
  gl_.Draw(layer, place, client.width, client.height, background);
  Present();
}

}  // namespace platform
