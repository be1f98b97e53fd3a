#include "video/BilderZeichnen.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/pure/Random.h"
#include "video/Videofenster.h"

namespace {

std::atomic<unsigned> zeichen_threads{0};

unsigned Threads(std::size_t bilder) {
  const unsigned gewuenscht = zeichen_threads.load();
  const unsigned kerne = gewuenscht > 0 ? gewuenscht : std::thread::hardware_concurrency();
  return static_cast<unsigned>(std::clamp<std::size_t>(bilder, 1, std::max(kerne, 1u)));
}

// The helper threads, joined on every way out of the scope.
struct THelfer {
  THelfer() = default;
  THelfer(const THelfer&) = delete;
  THelfer& operator=(const THelfer&) = delete;
  ~THelfer() {
    for (std::thread& t : threads) t.join();
  }
  std::vector<std::thread> threads;
};

// Runs job(i) for every i < n on every core, the calling thread among them,
// and returns when all have ended: the lowest i whose job failed (n when
// none did), and its error. Jobs after a failed one may be skipped.
struct TErgebnis {
  std::size_t erster_fehler;
  std::exception_ptr fehler;
};
TErgebnis FuerJedesBild(std::size_t n, const std::function<void(std::size_t)>& job) {
  std::vector<std::exception_ptr> fehler(n);
  std::atomic<std::size_t> naechstes{0};
  std::atomic<std::size_t> erster_fehler{n};
  const auto arbeite = [&] {
    for (std::size_t i = naechstes++; i < n; i = naechstes++) {
      if (i > erster_fehler.load()) continue;  // dropped anyway
      try {
        job(i);
      } catch (...) {
        fehler[i] = std::current_exception();
        std::size_t bisher = erster_fehler.load();
        while (i < bisher && !erster_fehler.compare_exchange_weak(bisher, i)) {
        }
      }
    }
  };
  {
    THelfer helfer;
    for (unsigned k = 1; k < Threads(n); ++k) {
      try {
        helfer.threads.emplace_back(arbeite);
      } catch (const std::system_error&) {
        break;  // fewer helpers (none on the web page): every job gets done all the same
      }
    }
    arbeite();
  }
  const std::size_t k = erster_fehler.load();
  return {k, k < n ? fehler[k] : nullptr};
}

}  // namespace

void SetZeichenThreads(unsigned Anzahl) { zeichen_threads = Anzahl; }

void ZeichneJedesBild(TBildSequenz& Sequenz, std::uint64_t ZufallswerteProBild,
                      const TBildmaler& Maler) {
  const std::uint32_t anfang = RandSeed;
  const TErgebnis ergebnis = FuerJedesBild(Sequenz.Bilder.size(), [&](std::size_t i) {
    platform::RandomStream zufall(platform::RandomStateAfter(anfang, i * ZufallswerteProBild));
    Maler(*Sequenz.Bilder[i]->Canvas, static_cast<int>(i), zufall);
  });
  RandSeed = platform::RandomStateAfter(anfang, ergebnis.erster_fehler * ZufallswerteProBild);
  if (!ergebnis.fehler) return;
  for (std::size_t j = ergebnis.erster_fehler + 1; j < Sequenz.Bilder.size(); ++j) {
    Sequenz.Bilder[j].reset();
  }
  std::rethrow_exception(ergebnis.fehler);
}
