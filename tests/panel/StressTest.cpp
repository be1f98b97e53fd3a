// A randomised run through everything a user can do, with playback really
// running between the actions, checking the window state's invariants after
// every action, and that playback lives: while a thread plays, the clock
// moves on by one delay and the window comes to show the frame of the new
// moment. It does ONDRAVA_STRESS_ACTIONS actions (300 by default) and
// goes on until ONDRAVA_STRESS_SECONDS have passed (none by default), so that
// a slow sanitizer build spends a budget of time rather than a count tuned on
// another machine. The seed and the number of actions done are printed;
// ONDRAVA_STRESS_SEED with ONDRAVA_STRESS_ACTIONS replays a run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>

#include "panel/OndravaNpas.h"
#include "panel/Start.h"
#include "platform/pure/Runtime.h"
#include "platform/window/SaveDialog.h"
#include "platform/window/TestInput.h"
#include "tests/support/FakeTime.h"
#include "tests/support/Files.h"
#include "tests/support/Invariant.h"
#include "tests/support/MessageLog.h"
#include "tests/support/PanelFixture.h"
#include "video/Videofenster.h"

using testing_support::Click;

namespace {

long long FromEnvironment(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoll(value) : fallback;
}

void LetPlaybackRun(std::mt19937& random) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
  do {
    Application->ProcessMessages();
  } while (std::chrono::steady_clock::now() < until);
}

// Whether the window shows the frame of the moment, or nothing plays that
// could show one. Looked at afresh each time: a resize delivered meanwhile
// rebuilds the frames.
bool ShowsTheMoment() {
  if (!Form2->VideoThread || Form2->VideoThread->Finished() || !Form2->Sequenz) return true;
  const std::int64_t index =
      TVideoThread::Bildindex(Time(), Form2->Verzoegerung, Form2->Bildanzahl);
  const TBitmap* frame = Form2->Sequenz->GetBild(static_cast<int>(index));
  if (!frame || !frame->SharedPixels()) return true;  // a frame without pixels draws nothing
  return Form2->Canvas->CopySurface().pixels == frame->SharedPixels();
}

// Empty when playback lives: the clock moves on by one delay, and the
// window comes to show the frame of the new moment.
std::string LivenessViolation(testing_support::FakeTime& time, std::int64_t& now_ms) {
  if (!Form2->VideoThread) return "";
  now_ms += Form2->Verzoegerung;
  time.SetMilliseconds(now_ms);
  return testing_support::Eventually(ShowsTheMoment)
             ? ""
             : "playback does not show the frame of the moment; ";
}

}  // namespace

class Stress : public testing_support::PanelFixture {};

TEST_F(Stress, RandomActionsKeepTheInvariants) {
  const auto seed = static_cast<std::uint32_t>(FromEnvironment(
      "ONDRAVA_STRESS_SEED", std::chrono::system_clock::now().time_since_epoch().count()));
  const long long minimum = FromEnvironment("ONDRAVA_STRESS_ACTIONS", 300);
  const auto budget = std::chrono::seconds(FromEnvironment("ONDRAVA_STRESS_SECONDS", 0));
  const auto started = std::chrono::steady_clock::now();
  const auto more = [&](long long done_so_far) {
    return done_so_far < minimum || std::chrono::steady_clock::now() - started < budget;
  };
  std::printf("stress: seed %u, at least %lld actions\n", seed, minimum);
  std::mt19937 random(seed);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  testing_support::TempFolder folder;
  std::vector<std::string> done;
  auto time = std::make_shared<testing_support::FakeTime>();
  std::int64_t now_ms = testing_support::At(0, 0, 1, 10);
  time->SetMilliseconds(now_ms);
  platform::SetTimeSource(time);

  long long n = 0;
  for (; more(n); ++n) {
    std::string action;
    switch (pick(0, 16)) {
      case 0:
        action = "Variabler Wahrnehmungsraum";
        Click(*Form1->Flussspirale);
        break;
      case 1:
        action = "Flicker Phantome";
        Click(*Form1->Flussflicker);
        break;
      case 2:
        action = "Flicker + Spirale";
        Click(*Form1->Flussspirnoise);
        break;
      case 3:
        action = "Flicker + Stern";
        Click(*Form1->Flussstarnoise);
        break;
      case 4: {
        const int answer = pick(0, 3);
        action = "Speichern (" +
                 std::string(answer == 0   ? "cancel"
                             : answer == 1 ? "bad folder"
                                           : "ok") +
                 ")";
        platform::SetSaveDialogAnswer(
            [&, answer](const platform::SaveDialogRequest&) -> std::optional<std::string> {
              if (answer == 0) return std::nullopt;
              return answer == 1 ? folder / "missing/x" : folder / "x";
            });
        Click(*Form1->ButtonSpeichern);
        break;
      }
      case 5:
        action = "Stop";
        Click(*Form1->Button1);
        break;
      case 6:
        action = "Pause";
        Click(*Form1->ButtonStop);
        break;
      case 7:
      case 8: {
        const int position = pick(0, 3) == 0 ? Form1->TrackBar1->Position : pick(1, 300);
        action = "delay " + std::to_string(position);
        Form1->TrackBar1->Position = position;
        Form1->TrackBar1Change(Form1->TrackBar1.get());  // the release reports it again
        break;
      }
      case 9: {
        const int position = pick(0, 3) == 0 ? Form1->TrackBar2->Position : pick(4, 40);
        action = "frames " + std::to_string(position);
        Form1->TrackBar2->Position = position;
        Form1->TrackBar2Change(Form1->TrackBar2.get());
        break;
      }
      case 10: {
        const int sizes[] = {0, 1, 57, 200, 333, 640};
        const int w = sizes[pick(0, 5)], h = sizes[pick(0, 5)];
        action = "resize " + std::to_string(w) + "×" + std::to_string(h);
        Form2->ClientWidth = w;
        Form2->ClientHeight = h;
        break;
      }
      case 11:
        action = "click";
        platform::test_input::ClickAt(*Form2, 1, 1);
        break;
      case 12:
        action = "double click";
        platform::test_input::DoubleClickAt(*Form2, 1, 1);
        break;
      case 13:
        action = "key";
        platform::test_input::TypeCharacter(*Form2, U'x');
        break;
      case 14:
        action = "close";
        Form2->Close();
        break;
      case 15:
        action = "F11";
        platform::test_input::PressKey(*Form2, vkF11);
        break;
      default:
        action = "wait";
        break;
    }
    done.push_back(action);
    LetPlaybackRun(random);
    const std::string violation =
        testing_support::InvariantViolation() + LivenessViolation(*time, now_ms);
    if (!violation.empty()) {
      std::ostringstream replay;
      for (std::size_t k = 0; k < done.size(); ++k) replay << "  " << k << ": " << done[k] << "\n";
      FAIL() << "seed " << seed << ", after action " << n << " (" << action << "): " << violation
             << "\nactions:\n"
             << replay.str();
    }
  }
  std::printf(
      "stress: %lld actions done (ONDRAVA_STRESS_SEED=%u ONDRAVA_STRESS_ACTIONS=%lld replays)\n", n,
      seed, n);
}
