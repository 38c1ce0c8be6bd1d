// Values per second of the number text: write_float in the data-line field
// (14 columns, 4 decimals) and in the general form of the station lines,
// whole data lines written to a file unit through write_data_line, and the
// three lines of a record as the writing thread of a long station makes them
// from the texts the reading thread queued and puts them into the
// stream buffers (write_data_lines).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/connections.h"
#include "output/output.h"
#include "run/data_line_writer.h"

namespace {

constexpr std::size_t VALUES = 4096;  // a power of two, cycled through

// Measurements as the data files hold them: 2 to 4 decimals, a quarter
// negative, magnitudes up to about 20; each the binary64 nearest its text.
std::vector<double> measurements() {
  std::vector<double> v;
  uint32_t seed = 12345;
  for (std::size_t i = 0; i < VALUES; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int decimals = 2 + static_cast<int>(seed >> 16) % 3;
    const double raw = static_cast<double>(seed >> 8 & 0xfffff) / 50000.0;
    char text[32];
    std::snprintf(text, sizeof text, "%s%.*f", i % 4 == 3 ? "-" : "", decimals, raw);
    v.push_back(std::strtod(text, nullptr));
  }
  return v;
}

// Latitudes and longitudes with 2 to 6 decimals.
std::vector<double> coordinates() {
  std::vector<double> v;
  uint32_t seed = 777;
  for (std::size_t i = 0; i < VALUES; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int decimals = 2 + static_cast<int>(seed >> 16) % 5;
    const double raw = static_cast<double>(seed >> 8 & 0xffffff) / 16777216.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals,
                  i % 2 ? -66.0 - 32.0 * raw : 24.0 + 21.0 * raw);
    v.push_back(std::strtod(text, nullptr));
  }
  return v;
}

void float_text(benchmark::State& state, const tolvane::FieldDescription& fd,
                const std::vector<double>& values) {
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    tolvane::write_float(out, fd, values[i++ & (VALUES - 1)]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_WriteFloatData(benchmark::State& state) {
  float_text(state, tolvane::DATA_FIELD, measurements());
}
BENCHMARK(BM_WriteFloatData);

void BM_WriteFloatGeneral(benchmark::State& state) {
  float_text(state, tolvane::GENERAL_FIELD, coordinates());
}
BENCHMARK(BM_WriteFloatGeneral);

constexpr int32_t UNIT = 21;
constexpr int64_t LINES_PER_FILE = 2000000;  // about 100 MB, then the file starts afresh

void create(const std::string& path) {
  tolvane::open_unit(tolvane::statement(31, UNIT), UNIT, path, tolvane::STATUS_REPLACE,
                     tolvane::ACTION_WRITE);
}

void close_unit() { tolvane::close_unit(tolvane::statement(62, UNIT), UNIT); }

// Data lines on unit 21, as statement 56 writes them. Argument 0: a regular
// file under /tmp (emptied every LINES_PER_FILE lines, outside the timing);
// argument 1: /dev/null, which leaves out the cost of the file system.
void BM_WriteDataLine(benchmark::State& state) {
  const bool to_null = state.range(0) == 1;
  const std::string path =
      to_null ? "/dev/null" : "/tmp/tolvane-real-text-bench-" + std::to_string(::getpid());
  const std::vector<double> values = measurements();
  create(path);
  int64_t lines = 0;
  std::size_t i = 0;
  int32_t fields[6] = {2011, 1, 1, 0, 0, 0};
  for (auto _ : state) {
    if (lines == LINES_PER_FILE) {
      state.PauseTiming();
      close_unit();
      create(path);
      lines = 0;
      state.ResumeTiming();
    }
    fields[4] = static_cast<int32_t>(i % 60);
    fields[3] = static_cast<int32_t>(i / 60 % 24);
    tolvane::write_data_line(UNIT, 56, fields, values[i & (VALUES - 1)]);
    ++i;
    ++lines;
  }
  close_unit();
  if (!to_null) std::remove(path.c_str());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 52);
  state.SetLabel(to_null ? "/dev/null" : "regular file");
}
BENCHMARK(BM_WriteDataLine)->Arg(0)->Arg(1);

// The texts of a record as read, where the reader leaves them: each followed
// by a blank, 16 bytes readable.
struct RecordTextsInBuffer {
  unsigned char bytes[9][24];
  tolvane::IntegerText time[6];
  tolvane::RealText values[3];
  RecordTextsInBuffer(const std::string (&time_texts)[6], const std::string (&value_texts)[3]) {
    for (std::size_t i = 0; i < 9; ++i) {
      const std::string& text = i < 6 ? time_texts[i] : value_texts[i - 6];
      std::memset(bytes[i], ' ', sizeof bytes[i]);
      std::memcpy(bytes[i], text.data(), text.size());
      const auto length = static_cast<uint32_t>(text.size());
      if (i < 6) {
        time[i] = tolvane::IntegerText(bytes[i], length);
      } else {
        values[i - 6] = tolvane::RealText(bytes[i], length);
      }
    }
  }
};

// A record's three data lines as a long station's writing thread makes and
// writes them (write_data_lines), RECORDS_PER_CALL records at a time: made
// from the texts queued by the reading thread (a time step of 6 minutes,
// measurements with 2 to 4 decimals), then one line on each of units 21, 22
// and 23, connected to regular files under /tmp (emptied every
// LINES_PER_FILE lines, outside the timing). Items = records.
void BM_WriteRecordLines(benchmark::State& state) {
  std::vector<tolvane::QueuedRecord> queued(VALUES);
  for (std::size_t i = 0; i < VALUES; ++i) {
    const std::size_t minute = 6 * i;
    const std::string time[6] = {"2011",
                                 "1",
                                 std::to_string(1 + minute / 1440 % 28),
                                 std::to_string(minute / 60 % 24),
                                 std::to_string(minute % 60),
                                 "0"};
    std::string values[3];
    uint32_t seed = static_cast<uint32_t>(i) * 2654435761u;
    for (std::string& value : values) {
      seed = seed * 1103515245u + 12345u;
      char text[32];
      std::snprintf(text, sizeof text, "%s%.*f", seed % 4 == 3 ? "-" : "",
                    2 + static_cast<int>(seed >> 16) % 3,
                    static_cast<double>(seed >> 8 & 0xfffff) / 50000.0);
      value = text;
    }
    const RecordTextsInBuffer in(time, values);
    if (!tolvane::queue_texts(queued[i], in.time, in.values[0], in.values[1], in.values[2])) {
      state.SkipWithError("a text too long");
      return;
    }
  }
  const int32_t units[3] = {21, 22, 23};
  std::string paths[3];
  for (int k = 0; k < 3; ++k) {
    paths[k] =
        "/tmp/tolvane-record-lines-bench-" + std::to_string(::getpid()) + "-" + std::to_string(k);
  }
  tolvane::Connection* outputs[3] = {nullptr, nullptr, nullptr};
  auto create_all = [&] {
    for (int k = 0; k < 3; ++k) {
      tolvane::open_unit(tolvane::statement(31, units[k]), units[k], paths[k],
                         tolvane::STATUS_REPLACE, tolvane::ACTION_WRITE);
    }
    // Looked up once, as the run does at each station's start.
    for (int k = 0; k < 3; ++k) outputs[k] = tolvane::find_unit(units[k]);
  };
  auto close_all = [&] {
    for (const int32_t unit : units) tolvane::close_unit(tolvane::statement(62, unit), unit);
  };
  create_all();
  tolvane::DataLineWriter writer;
  constexpr std::size_t RECORDS_PER_CALL = 64;
  static_assert(VALUES % RECORDS_PER_CALL == 0 &&
                LINES_PER_FILE % static_cast<int64_t>(RECORDS_PER_CALL) == 0);
  int64_t lines = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    if (lines == LINES_PER_FILE) {
      state.PauseTiming();
      close_all();
      create_all();
      lines = 0;
      state.ResumeTiming();
    }
    for (int k = 0; k < 3; ++k) writer.outputs[k] = outputs[k];
    if (tolvane::write_data_lines(writer, &queued[i & (VALUES - 1)], RECORDS_PER_CALL).error != 0) {
      state.SkipWithError("a write was refused");
    }
    i += RECORDS_PER_CALL;
    lines += static_cast<int64_t>(RECORDS_PER_CALL);
  }
  close_all();
  for (const std::string& path : paths) std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(RECORDS_PER_CALL));
}
BENCHMARK(BM_WriteRecordLines);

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
