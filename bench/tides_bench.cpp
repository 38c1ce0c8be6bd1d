// Google Benchmark: the harmonic analysis of one station (a year of
// 6-minute values, 19 years hourly, a year with gaps at irregular times),
// constituents chosen by the record's length, with confidence intervals;
// and the prediction of a year of 6-minute tide.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "tides/tides.h"

namespace {

using namespace tolvane::tides;

constexpr std::int64_t START_2020 = 1577836800;

struct Series {
  std::vector<std::int64_t> times;
  std::vector<double> values;
};

// A mixed tide with noise, `count` records `step` seconds apart; with
// `irregular`, each step drawn between a third and twice the step.
Series make_series(std::size_t count, std::int64_t step, bool irregular = false) {
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise(0, 0.05);
  std::uniform_int_distribution<std::int64_t> jitter(step / 3, 2 * step);
  Series s;
  std::int64_t t = START_2020;
  for (std::size_t k = 0; k < count; ++k) {
    const double hours = static_cast<double>(t - START_2020) / 3600;
    s.times.push_back(t);
    s.values.push_back(0.6 * std::cos(2 * M_PI * hours / 12.4206 - 1) +
                       0.2 * std::cos(2 * M_PI * hours / 12 - 2) +
                       0.3 * std::cos(2 * M_PI * hours / 23.934 - 0.5) +
                       0.2 * std::cos(2 * M_PI * hours / 25.819 - 0.3) + noise(random));
    t += irregular ? jitter(random) : step;
  }
  return s;
}

void analyse(benchmark::State& state, const Series& s) {
  AnalysisOptions options;
  options.latitude = 35;
  std::size_t constituents = 0;
  for (auto _ : state) {
    const TidalAnalysis a = analyse_series(s.times, s.values, options);
    constituents = a.constituents.size();
    benchmark::DoNotOptimize(a.mean);
  }
  state.counters["constituents"] = static_cast<double>(constituents);
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(s.times.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void StationYear6Minutes(benchmark::State& state) {
  static const Series s = make_series(87600, 360);
  analyse(state, s);
}
BENCHMARK(StationYear6Minutes)->Unit(benchmark::kMillisecond);

void NineteenYearsHourly(benchmark::State& state) {
  static const Series s = make_series(166440, 3600);
  analyse(state, s);
}
BENCHMARK(NineteenYearsHourly)->Unit(benchmark::kMillisecond);

void YearIrregular(benchmark::State& state) {
  static const Series s = make_series(8000, 3600, true);
  analyse(state, s);
}
BENCHMARK(YearIrregular)->Unit(benchmark::kMillisecond);

void PredictYear6Minutes(benchmark::State& state) {
  static const Series s = make_series(87600, 360);
  AnalysisOptions options;
  options.latitude = 35;
  const TidalAnalysis a = analyse_series(s.times, s.values, options);
  for (auto _ : state) {
    const std::vector<double> tide = predict_series(a, s.times);
    benchmark::DoNotOptimize(tide.data());
  }
}
BENCHMARK(PredictYear6Minutes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
