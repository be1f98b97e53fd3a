// The invariant of the video window's state, checked the same way by the
// playback, panel and stress tests: at most one playback thread, and one only
// while a sequence is set and with the window's frame count; the sequence has
// that many slots; a visible window's frames have its client size; and with
// the panel, the count is the frame-count slider's position.
#pragma once

#include <sstream>
#include <string>

#include "panel/OndravaNpas.h"
#include "video/Videofenster.h"

namespace testing_support {

// Empty when the invariant holds, else what does not.
inline std::string InvariantViolation() {
  std::ostringstream out;
  const int threads = TThread::Running();
  if (threads > (Form2->VideoThread ? 1 : 0)) out << threads << " playback threads running; ";
  if (Form1 && Form2->Bildanzahl != Form1->TrackBar2->Position) {
    out << "count " << Form2->Bildanzahl << " differs from the slider's "
        << Form1->TrackBar2->Position << "; ";
  }
  if (Form2->VideoThread) {
    if (!Form2->Sequenz) out << "a thread without a sequence; ";
    if (Form2->VideoThread->Bildanzahl != Form2->Bildanzahl) out << "the thread's count differs; ";
  }
  if (Form2->Sequenz) {
    const TBildSequenz& s = *Form2->Sequenz;
    if (s.Bilder.size() != static_cast<std::size_t>(Form2->Bildanzahl)) {
      out << s.Bilder.size() << " frame slots for a count of " << Form2->Bildanzahl << "; ";
    }
    if (Form2->Visible && (s.Breite != Form2->ClientWidth || s.Hoehe != Form2->ClientHeight)) {
      out << "frames " << s.Breite << "×" << s.Hoehe << " in a client area " << Form2->ClientWidth
          << "×" << Form2->ClientHeight << "; ";
    }
  }
  return out.str();
}

}  // namespace testing_support

#define EXPECT_INVARIANT() EXPECT_EQ(testing_support::InvariantViolation(), "")
