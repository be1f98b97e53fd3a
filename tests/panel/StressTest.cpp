// A randomised run through everything a user can do, with playback really
// running between the actions, checking the window state's invariants after
// every action. The seed is printed; ONDRAVA_STRESS_SEED replays a run and
// ONDRAVA_STRESS_ACTIONS sets its length.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>

#include "../support/FakeTime.h"
#include "../support/Files.h"
#include "../support/MessageLog.h"
#include "../support/PanelFixture.h"
#include "panel/OndravaNpas.h"
#include "panel/Start.h"
#include "qt/ControlParts.h"
#include "qt/FormWidget.h"
#include "qt/SaveDialog.h"
#include "video/Videofenster.h"

using testing_support::Click;

namespace {

long long FromEnvironment(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoll(value) : fallback;
}

void SendMouse(QEvent::Type type) {
  QWidget* widget = &Form2->Widget();
  const QPointF at(1, 1);
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

void PressKey() {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QCoreApplication::sendEvent(&Form2->Widget(), &press);
}

// Empty when all holds, else what does not.
std::string Violation() {
  std::ostringstream out;
  if (TThread::Running() > 1) out << TThread::Running() << " playback threads; ";
  if (Form2->Bildanzahl != Form1->TrackBar2->Position) out << "count differs from the slider; ";
  if (Form2->VideoThread) {
    if (!Form2->Sequenz) out << "a thread without a sequence; ";
    if (Form2->VideoThread->Bildanzahl != Form2->Bildanzahl) out << "thread count differs; ";
  }
  if (Form2->Sequenz && Form2->VideoThread &&
      Form2->Sequenz->Bilder.size() != static_cast<std::size_t>(Form2->Bildanzahl)) {
    out << "frame array of " << Form2->Sequenz->Bilder.size() << " while playing; ";
  }
  if (Form2->Sequenz && Form2->Visible &&
      (Form2->Sequenz->Breite != Form2->ClientWidth ||
       Form2->Sequenz->Hoehe != Form2->ClientHeight)) {
    out << "frames " << Form2->Sequenz->Breite << "×" << Form2->Sequenz->Hoehe
        << " in a client area " << Form2->ClientWidth << "×" << Form2->ClientHeight << "; ";
  }
  return out.str();
}

void LetPlaybackRun(std::mt19937& random) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
  do {
    Application->ProcessMessages();
  } while (std::chrono::steady_clock::now() < until);
}

}  // namespace

class Stress : public testing_support::PanelFixture {};

TEST_F(Stress, RandomActionsKeepTheInvariants) {
  const auto seed = static_cast<std::uint32_t>(FromEnvironment(
      "ONDRAVA_STRESS_SEED", std::chrono::system_clock::now().time_since_epoch().count()));
  const long long actions = FromEnvironment("ONDRAVA_STRESS_ACTIONS", 300);
  std::printf("stress: seed %u, %lld actions (ONDRAVA_STRESS_SEED=%u replays)\n", seed, actions,
              seed);
  std::mt19937 random(seed);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  testing_support::TempFolder folder;
  std::vector<std::string> done;

  for (long long n = 0; n < actions; ++n) {
    std::string action;
    switch (pick(0, 15)) {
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
        SendMouse(QEvent::MouseButtonPress);
        SendMouse(QEvent::MouseButtonRelease);
        break;
      case 12:
        action = "double click";
        SendMouse(QEvent::MouseButtonPress);
        SendMouse(QEvent::MouseButtonRelease);
        SendMouse(QEvent::MouseButtonDblClick);
        SendMouse(QEvent::MouseButtonRelease);
        break;
      case 13:
        action = "key";
        PressKey();
        break;
      case 14:
        action = "close";
        Form2->Close();
        break;
      default:
        action = "wait";
        break;
    }
    done.push_back(action);
    LetPlaybackRun(random);
    const std::string violation = Violation();
    if (!violation.empty()) {
      std::ostringstream replay;
      for (std::size_t k = 0; k < done.size(); ++k) replay << "  " << k << ": " << done[k] << "\n";
      FAIL() << "seed " << seed << ", after action " << n << " (" << action << "): " << violation
             << "\nactions:\n"
             << replay.str();
    }
  }
}
