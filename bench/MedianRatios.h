// Runs the benchmarks as a fair comparison and prints the ratio of each
// median to the median of a floor. Unless the command line says otherwise,
// every benchmark is repeated and the repetitions of all of them are
// interleaved in random order, so that cold page faults and a warming cache
// fall on floor and subject alike instead of on whichever runs first.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The console report, and the medians by benchmark name.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& report) override {
    ConsoleReporter::ReportRuns(report);
    for (const Run& run : report) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
          !run.error_occurred) {
        const std::string& args = run.run_name.args;
        medians[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
            run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> medians;
};

// `floors` maps each benchmark to the floor it is compared with.
inline int RunWithRatios(int argc, char** argv, const std::map<std::string, std::string>& floors) {
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  for (std::string* flag : {&repetitions, &interleaving, &aggregates}) {
    const std::string name = flag->substr(0, flag->find('='));
    bool given = false;
    for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind(name, 0) == 0;
    if (!given) args.push_back(flag->data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [subject, floor] : floors) {
    const auto s = reporter.medians.find(subject);
    const auto f = reporter.medians.find(floor);
    if (s == reporter.medians.end() || f == reporter.medians.end()) continue;
    std::printf("ratio of medians %s / %s: %.2f\n", subject.c_str(), floor.c_str(),
                s->second / f->second);
  }
  return 0;
}

}  // namespace bench
