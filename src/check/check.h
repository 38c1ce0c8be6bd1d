// tolvane-check: reads IMEDS generic files (ours or another writer's) with
// the IMEDS reader and says what the programs reading them next would
// misread, which values fail the quality tests, and, given the station list
// of a conversion, what is missing from its files; with a summary per
// station. The reports of its result: text_report.h, json_report.h and
// html_report.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../imeds/line_source.h"
#include "quality_tests.h"
#include "report_model.h"

namespace tolvane::check {

// A station the conversion of a station list writes, and how many records.
struct ExpectedStation {
  std::string identifier;  // without trailing blanks
  std::uint64_t records = 0;
  bool records_known = true;  // false where the conversion stops before the count
  // The converter's diagnostic, where its conversion stops in this station.
  std::string conversion_stops;
};

struct CheckOptions {
  bool keep_chart = false;           // reduce every series for the page
  std::size_t findings_kept = 1000;  // per kind and file; counts stay exact
  QualityConfig quality = default_quality_config();
  // The stations each file should hold, when a station list was given.
  std::optional<std::vector<ExpectedStation>> expected;
  // Called now and then with the bytes read so far, for a progress line.
  std::function<void(std::uint64_t)> progress;
};

// Reads the file at `path` to its end (or to its first fatal fault).
FileReport check_path(const std::string& path, const CheckOptions& options);

// The same check on bytes handed over in pieces by `read_some`.
FileReport check_stream(const std::string& path, const imeds::ReadSome& read_some,
                        const CheckOptions& options);

// Findings about a set of files together: datums that differ between them.
void check_across_files(std::vector<FileReport>& reports, const CheckOptions& options);

}  // namespace tolvane::check
