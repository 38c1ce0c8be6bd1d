// tolvane-tides: the harmonic analysis of every station of IMEDS files, the
// tide it predicts and the non-tidal residual, or the tide of constants read
// from a file. Options come in as a TidesConfig; the run gives the results
// the reports are made of.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "imeds/fill_values.h"
#include "import/model_source.h"
#include "tides/tides.h"

namespace tolvane::tides_program {

struct TidesConfig {
  std::vector<std::string> files;
  tides::AnalysisOptions analysis;  // the latitude is each station's unless overridden
  std::optional<double> latitude;   // --latitude
  std::optional<std::int64_t> start, end;
  imeds::FillValues fills;
  import::ModelOptions model;  // --variable, --station-table, --base-date
  std::string constants;  // --constants FILE: read instead of analysing
  std::string predict;    // --predict FILE
  std::int64_t predict_from = 0, predict_to = 0, predict_step = 0;
  std::string residual;  // --residual FILE
  unsigned threads = 0;  // 0: one per core
};

struct StationTides {
  std::string identifier;
  double latitude = 0, longitude = 0;
  tides::TidalAnalysis analysis;
  // The records within --start/--end, kept after the analysis only for the
  // residual.
  std::vector<std::int64_t> times;
  std::vector<double> values;
};

struct FileTides {
  std::string path;
  std::string label;  // "watlev (m)"
  std::string site, datum;  // of its third header line
  std::deque<StationTides> stations;  // a deque: each stays in place while more are read
  std::string error;  // the file could not be read: why
};

// Reads and analyses every file: stations are analysed in parallel while
// the next are read, at most a few per thread held at once.
std::vector<FileTides> analyse_files(const TidesConfig& config);

// Reads constants from the analysis's JSON document or from a CSV of
// station, name, amplitude, phase; false with the problem.
bool read_constants(const std::string& path, std::vector<FileTides>& out, std::string& problem);

// The threads a run uses: the configuration's, or one per core.
unsigned run_threads(const TidesConfig& config);

// Runs work(k) for k = 0 ... count - 1 on `threads` threads.
void parallel_for(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t)>& work);

// Constants read from a file that cannot give a tide at their latitude (0,
// where the corrections need another: a CSV gives none) become a station
// without constants, with the reason as its note.
void check_constants(tides::TidalAnalysis& analysis);

// "YYYY-MM-DDTHH:MM:SS" (UTC) as seconds since 1970.
bool read_time_text(const std::string& text, std::int64_t& time);

}  // namespace tolvane::tides_program
