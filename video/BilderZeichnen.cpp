#include "video/BilderZeichnen.h"

#include <algorithm>
#include <atomic>
#include <exception>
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

}  // namespace

void SetZeichenThreads(unsigned Anzahl) { zeichen_threads = Anzahl; }

void ZeichneJedesBild(TBildSequenz& Sequenz, std::uint64_t ZufallswerteProBild,
                      const TBildmaler& Maler) {
  const std::size_t n = Sequenz.Bilder.size();
  const std::uint32_t anfang = RandSeed;
  std::vector<std::exception_ptr> fehler(n);
  std::atomic<std::size_t> naechstes{0};
  std::atomic<std::size_t> erster_fehler{n};
  const auto zeichne = [&] {
    for (std::size_t i = naechstes++; i < n; i = naechstes++) {
      if (i > erster_fehler.load()) continue;  // dropped anyway
      try {
        platform::RandomStream zufall(platform::RandomStateAfter(anfang, i * ZufallswerteProBild));
        Maler(*Sequenz.Bilder[i]->Canvas, static_cast<int>(i), zufall);
      } catch (...) {
        fehler[i] = std::current_exception();
        std::size_t bisher = erster_fehler.load();
        while (i < bisher && !erster_fehler.compare_exchange_weak(bisher, i)) {
        }
      }
    }
  };
  {
    std::vector<std::jthread> helfer;
    for (unsigned k = 1; k < Threads(n); ++k) {
      try {
        helfer.emplace_back(zeichne);
      } catch (const std::system_error&) {
        break;  // fewer helpers: the frames get drawn all the same
      }
    }
    zeichne();
  }
  const std::size_t k = erster_fehler.load();
  RandSeed = platform::RandomStateAfter(anfang, k * ZufallswerteProBild);
  if (k == n) return;
  for (std::size_t j = k + 1; j < n; ++j) Sequenz.Bilder[j].reset();
  std::rethrow_exception(fehler[k]);
}
