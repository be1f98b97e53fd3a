// Benchmarks that need the video window run on Qt's offscreen platform.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/qt/Application.h"

// Defines the main of a benchmark program. Both variables are set before TApplication because Qt
// reads its platform when the application object is made; the 1 overrides a platform from the
// environment, the 0 keeps logging rules already set.
#define ONDRAVA_BENCHMARK_MAIN()                     \
  int main(int argc, char** argv) {                  \
    setenv("QT_QPA_PLATFORM", "offscreen", 1);       \
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0); \
    TApplication application(argc, argv);            \
    Application->Initialize();                       \
    ::benchmark::Initialize(&argc, argv);            \
    ::benchmark::RunSpecifiedBenchmarks();           \
    ::benchmark::Shutdown();                         \
    return 0;                                        \
  }
