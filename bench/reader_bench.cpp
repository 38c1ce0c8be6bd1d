// Values per second of the free-format reader, through its public statement
// API over a real file: integers, reals, texts, and whole data records as the
// conversion run reads them. Each benchmark cycles through a temporary file
// of LINES lines and reconnects it (outside the timing) when it runs out, so
// the reader never meets the end of the data.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "files/connections.h"
#include "input/free_format_reader.h"
#include "run/record_lines.h"

namespace {

constexpr int32_t UNIT = 11;
constexpr int32_t STATEMENT = 55;
constexpr int LINES = 100000;

// A temporary file holding `LINES` lines made by `line(i)`, removed at the end.
struct DataFile {
  std::string path;
  template <typename LineMaker>
  explicit DataFile(const char* tag, LineMaker line) {
    path = "/tmp/tolvane-reader-bench-" + std::to_string(::getpid()) + "-" + tag;
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (int i = 0; i < LINES; ++i) std::fputs(line(i).c_str(), f);
    std::fclose(f);
  }
  ~DataFile() { std::remove(path.c_str()); }
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
};

void connect(const DataFile& file) {
  tolvane::open_unit(tolvane::statement(51, UNIT), UNIT, file.path, tolvane::STATUS_OLD,
                     tolvane::ACTION_READ);
}

void disconnect() { tolvane::close_unit(tolvane::statement(61, UNIT), UNIT); }

// Runs `read_line` once per iteration, one line each, reconnecting the file
// after its last line; `values` per line are counted as items.
template <typename ReadLine>
void cycle_lines(benchmark::State& state, const DataFile& file, int values, ReadLine read_line) {
  connect(file);
  int line = 0;
  for (auto _ : state) {
    if (line == LINES) {
      state.PauseTiming();
      disconnect();
      connect(file);
      line = 0;
      state.ResumeTiming();
    }
    read_line();
    ++line;
  }
  disconnect();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * values);
}

std::string two_digits(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", v % 100);
  return text;
}

void BM_ReadIntegers(benchmark::State& state) {
  // Eight integers of the sizes a time stamp has.
  const DataFile file("int", [](int i) {
    return "2011 " + std::to_string(1 + i % 12) + " " + std::to_string(1 + i % 28) + " " +
           std::to_string(i % 24) + " " + std::to_string(i % 60) + " 0 " + std::to_string(i) +
           " -" + std::to_string(i % 977) + "\n";
  });
  int32_t v[8];
  cycle_lines(state, file, 8, [&] {
    tolvane::ReadStatement st = tolvane::begin_read(UNIT, STATEMENT);
    for (int32_t& target : v) tolvane::read_item(st, target);
    tolvane::end_read(st);
    benchmark::DoNotOptimize(v);
  });
}
BENCHMARK(BM_ReadIntegers);

void BM_ReadReals(benchmark::State& state) {
  // Eight reals with 2 to 4 decimals, some negative, as in the data files.
  const DataFile file("real", [](int i) {
    const std::string a = std::to_string(i % 7), b = two_digits(i * 37), c = two_digits(i * 11);
    return a + "." + b + " " + "1" + a + "." + b + c + " -0." + c + b + " " + a + "." + c + "0 " +
           "2" + a + "." + b + " -" + a + "." + b + " 0." + c + " " + a + c + "." + b + "\n";
  });
  double v[8];
  cycle_lines(state, file, 8, [&] {
    tolvane::ReadStatement st = tolvane::begin_read(UNIT, STATEMENT);
    for (double& target : v) tolvane::read_item(st, target);
    tolvane::end_read(st);
    benchmark::DoNotOptimize(v);
  });
}
BENCHMARK(BM_ReadReals);

void BM_ReadTexts(benchmark::State& state) {
  // Four texts: two quoted time stamps, an identifier and a quoted file name.
  const DataFile file("text", [](int i) {
    const std::string t =
        "2011-01-" + two_digits(1 + i % 28) + "T" + two_digits(i % 24) + ":" + two_digits(i % 60);
    return "'" + t + "' ST" + std::to_string(i) + " 'st" + std::to_string(i % 100) + ".dat' '" + t +
           "'\n";
  });
  tolvane::TextField v[4];
  cycle_lines(state, file, 4, [&] {
    tolvane::ReadStatement st = tolvane::begin_read(UNIT, STATEMENT);
    for (tolvane::TextField& target : v) tolvane::read_item(st, target);
    tolvane::end_read(st);
    benchmark::DoNotOptimize(v);
  });
}
BENCHMARK(BM_ReadTexts);

// The records of the data file named by TOLVANE_BENCH_DATA (after its count
// and heading), when it is set: the data records benchmarks then read them
// in turn, so a reader can be measured on real files or on a generated
// workload's own lines. Empty when the variable is not set.
const std::vector<std::string>& records_of_data_file() {
  static const std::vector<std::string> records = [] {
    std::vector<std::string> lines;
    const char* path = std::getenv("TOLVANE_BENCH_DATA");
    if (path == nullptr) return lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "reader_bench: cannot read %s\n", path);
      std::exit(2);
    }
    std::string line;
    for (int skipped = 0; skipped < 2 && std::getline(in, line); ++skipped) {
    }
    while (std::getline(in, line)) lines.push_back(line + "\n");
    if (lines.empty()) {
      std::fprintf(stderr, "reader_bench: no records in %s\n", path);
      std::exit(2);
    }
    return lines;
  }();
  return records;
}

// A data record as gauges write them: stamp, six integers, four reals; or
// the data file's records in turn (records_of_data_file).
std::string data_record(int i) {
  const std::vector<std::string>& from_file = records_of_data_file();
  if (!from_file.empty()) return from_file[static_cast<std::size_t>(i) % from_file.size()];
  const int minute = i * 6;
  const std::string day = std::to_string(1 + minute / 1440 % 28);
  const std::string hour = std::to_string(minute / 60 % 24);
  const std::string min = std::to_string(minute % 60);
  return "'2011-01-" + two_digits(1 + minute / 1440 % 28) + "T" + two_digits(minute / 60 % 24) +
         ":" + two_digits(minute % 60) + "' 2011  1 " + day + " " + hour + " " + min + " 0  " +
         std::to_string(1 + i % 3) + "." + two_digits(i * 7) + "  6." + two_digits(i) + "1  " +
         std::to_string(8 + i % 5) + "." + two_digits(i * 3) + "  " + (i % 3 ? "" : "-") + "0." +
         two_digits(i * 13) + "7\n";
}

// The targets of a data record, read one by one as a record in any other
// form than the common one is.
struct RecordTargets {
  tolvane::TextField stamp;
  int32_t fields[6];
  double hs = 0, tm = 0, tp = 0, wl = 0;

  void read_by_targets(tolvane::ReadStatement& st) {
    tolvane::read_item(st, stamp);
    for (int32_t& target : fields) tolvane::read_item(st, target);
    tolvane::read_item(st, hs);
    tolvane::read_item(st, tm);
    tolvane::read_item(st, tp);
    tolvane::read_item(st, wl);
  }
};

void BM_ReadDataRecords(benchmark::State& state) {
  const DataFile file("record", data_record);
  RecordTargets r;
  cycle_lines(state, file, 1, [&] {
    tolvane::ReadStatement st = tolvane::begin_read(UNIT, STATEMENT);
    r.read_by_targets(st);
    tolvane::end_read(st);
    benchmark::DoNotOptimize(r.fields);
    benchmark::DoNotOptimize(r.wl);
  });
}
BENCHMARK(BM_ReadDataRecords);

// The whole line at once where it can be, as the conversion run reads it.
void BM_ReadPlainDataRecords(benchmark::State& state) {
  const DataFile file("plain-record", data_record);
  tolvane::UnusedText unused;
  RecordTargets r;
  int32_t(&f)[6] = r.fields;
  cycle_lines(state, file, 1, [&] {
    tolvane::ReadStatement st = tolvane::begin_read(UNIT, STATEMENT);
    if (!tolvane::read_plain_line(st, unused, f[0], f[1], f[2], f[3], f[4], f[5], r.hs, r.tm, r.tp,
                                  r.wl)) {
      r.read_by_targets(st);
    }
    tolvane::end_read(st);
    benchmark::DoNotOptimize(r.fields);
    benchmark::DoNotOptimize(r.wl);
  });
}
BENCHMARK(BM_ReadPlainDataRecords);

// The whole line at once as the conversion run reads it: the numbers as
// their texts, copied into the record queued for the writing thread, which
// makes the lines; in any other form, target by target.
void BM_ReadDataRecordTexts(benchmark::State& state) {
  const DataFile file("text-record", data_record);
  tolvane::UnusedText unused;
  tolvane::IntegerText t[6];
  tolvane::RealText hs, tm, tp, wl;
  RecordTargets r;
  tolvane::QueuedRecord queued;
  cycle_lines(state, file, 1, [&] {
    tolvane::ReadStatement st = tolvane::begin_read(UNIT, STATEMENT);
    if (tolvane::read_plain_line(st, unused, t[0], t[1], t[2], t[3], t[4], t[5], hs, tm, tp, wl)) {
      if (!tolvane::queue_texts(queued, t, hs, tp, wl)) state.SkipWithError("a text too long");
    } else {
      r.read_by_targets(st);
    }
    tolvane::end_read(st);
    benchmark::DoNotOptimize(queued);
  });
}
BENCHMARK(BM_ReadDataRecordTexts);

}  // namespace

// The connection table is started once for every benchmark of the program.
int main(int argc, char** argv) {
  tolvane::init_units();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
