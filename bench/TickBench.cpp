// The desktop's work at each refresh on a 4K screen (not a test: it asserts
// nothing and times on a machine that may be busy): each animation's 15
// frames at 1 ms a frame in a video window of 3840 × 2160 on a real screen
// (under Xvfb or weston with QT_QPA_PLATFORM=xcb or =wayland; the Windows
// build under Wine in Xvfb), for a few seconds each: the GUI thread's CPU
// time per repaint (the frame expanded and handed to the window system,
// whose own work is the server's, or a graphics card's one quad), how many
// repaints a second, and the process's CPU per second (a rasteriser in
// software works on threads of its own). bench/desktop_ticks.sh runs it on each screen.
// Usage: tick_bench [SECONDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/PlaybackHost.h"
#include "platform/window/Application.h"
#include "video/Videofenster.h"

namespace {

template <class TSequenz>
void Measure(const char* name, int seconds) {
  Form2->Sequenz = TBildSequenz::Create<TSequenz>();
  Form2->StartVideo();
  bench::RunMessagesFor(std::chrono::milliseconds(500));  // the window shown and painting
  const std::uint64_t repaints = Form2->Canvas->RepaintCount();
  const std::uint64_t draws = Form2->Canvas->DrawCount();
  const double gui = bench::ThreadCpuSeconds();
  const double process = bench::ProcessCpuSeconds();
  bench::RunMessagesFor(std::chrono::seconds(seconds));
  const double gui_used = bench::ThreadCpuSeconds() - gui;
  const double process_used = bench::ProcessCpuSeconds() - process;
  const auto shown = static_cast<double>(Form2->Canvas->RepaintCount() - repaints);
  Form2->StopVideo();
  std::printf(
      "%-32s GUI thread %6.2f ms a repaint, %5.1f repaints/s (%5.1f draws/s), process %.2f s/s\n",
      name, shown > 0 ? gui_used * 1000 / shown : 0.0, shown / seconds,
      static_cast<double>(Form2->Canvas->DrawCount() - draws) / seconds, process_used / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
  bench::ChooseDisplay();
  TApplication application(argc, argv);
  Application->Initialize();
  Application->CreateForm(Form2);
  Form2->ClientWidth = 3840;
  Form2->ClientHeight = 2160;
  Form2->Bildanzahl = 15;
  Form2->Verzoegerung = 1;
  std::printf("15 frames of %d × %d at 1 ms a frame, %d s each\n", int(Form2->ClientWidth),
              int(Form2->ClientHeight), seconds);
  Measure<TFlussspirale>("Variabler Wahrnehmungsraum", seconds);
  Measure<TFlussflicker>("Flicker Phantome (nur Rauschen)", seconds);
  Measure<TFlussspirnoise>("Flicker + Spirale", seconds);
  Measure<TFlussstarnoise>("Flicker + Stern", seconds);
  return 0;
}
