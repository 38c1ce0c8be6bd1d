// Station lines: identifiers and coordinates as readers take them, stations
// without records, and the stations a conversion's list says should be there.
#include <algorithm>
#include <cmath>

#include "chart_reduction.h"
#include "file_check_state.h"

namespace tolvane::check::detail {
namespace {

// The blank tests exclude each other, so an identifier gets at most one finding from them. The
// test for repeats runs in each case, so a second station with an empty identifier is reported as
// empty and as repeated.
void check_identifier(FileCheck& check, const std::string& id, bool leading_blank) {
  if (id.empty()) {
    add_finding(check, FINDING_IDENTIFIER_EMPTY, check.line,
                [] { return std::string("the station line has no identifier"); });
  } else if (leading_blank) {
    add_finding(check, FINDING_IDENTIFIER_BLANK, check.line,
                [&] { return "identifier " + quoted(id) + " begins with a blank"; });
  } else if (id.find_first_of(" \t") != std::string::npos) {
    add_finding(check, FINDING_IDENTIFIER_BLANK, check.line,
                [&] { return "identifier " + quoted(id) + " holds a blank"; });
  }
  // insert gives false in `second` when the identifier is already in the set, so the first station
  // of a name passes and later ones are reported.
  if (!check.identifiers_seen.insert(id).second) {
    add_finding(check, FINDING_IDENTIFIER_REPEATED, check.line,
                [&] { return "identifier " + quoted(id) + " names an earlier station too"; });
  }
}

// Latitude and longitude are tested apart, so one station line can give two findings.
void check_coordinates(FileCheck& check, const imeds::StationLine& station) {
  const double coordinates[2] = {station.latitude, station.longitude};
  for (int i = 0; i < 2; ++i) {
    if (std::isfinite(coordinates[i])) continue;
    add_finding(check, FINDING_COORDINATE_NOT_FINITE, check.line, [&] {
      return std::string(i == 0 ? "latitude " : "longitude ") +
             report::shortest_text(coordinates[i]);
    });
  }
}

}  // namespace

// Closes the station before this one, then starts a new summary and clears the state that belongs
// to a single station. `station.identifier` must be a view into `line`, because the indent is the
// distance between their two pointers.
void begin_station(FileCheck& check, const imeds::StationLine& station, std::string_view line) {
  // This has to come before the reset below, which would otherwise wipe the previous station's
  // summary before it is stored.
  end_station(check);
  check.station = StationSummary{};
  check.in_station = true;
  // Blanks beyond the writer's own indent (the site line's) belong to the
  // identifier, and every reader drops them.
  const auto indent = static_cast<std::size_t>(station.identifier.data() - line.data());
  const auto writer_indent = static_cast<std::size_t>(check.header.site_indent);
  const bool leading_blank = !station.identifier.empty() && indent > writer_indent;
  std::string identifier(station.identifier);
  // With a site indent of 1 and an identifier that starts at column 3, counted from 0, two blanks
  // are put back in front: "A1" becomes "  A1". Such an identifier differs from "A1" in the test
  // for repeats and in the comparison with the list.
  if (leading_blank) identifier.insert(0, line.substr(writer_indent, indent - writer_indent));
  check.station.identifier = identifier;
  check.station.latitude = station.latitude;
  check.station.longitude = station.longitude;
  check.station.line = check.line;
  // Times, steps and values start afresh, so the first record here is not measured against the
  // last one of the station before.
  check.has_previous_time = false;
  check.has_latest_time = false;
  check.steps = imeds::StepTracker{};
  check.chart = ChartReduction{};
  check.values = ValueHistory{};
  check_identifier(check, identifier, leading_blank);
  check_coordinates(check, station);
  if (check.last_was_record && station.words == 3 && station.integer_words) {
    add_finding(check, FINDING_SUSPECT_STATION, check.line, [&] {
      const std::size_t first = line.find_first_not_of(" \t");
      const std::size_t last = line.find_last_not_of(" \t");
      return "station line " + quoted(line.substr(first, last - first + 1)) +
             " of three whole numbers after data lines: a data line cut short reads the same";
    });
  }
}

// Completes the current station and moves it into the report. Without an open station it does
// nothing, so begin_station can call it for the first station too.
void end_station(FileCheck& check) {
  if (!check.in_station) return;
  // The settling calls work on the open station, so they come before push_back moves it away.
  settle_gaps(check);
  settle_steps_back(check);
  end_station_values(check);
  check.station.step = check.steps.usual;
  if (check.options->keep_chart) {
    // chart_points returns a whole new series, so the breaks and the count of values left out,
    // gathered in the old one, are set aside and put back.
    const std::vector<Seconds> breaks = std::move(check.station.chart.breaks);
    const std::uint64_t left_out = check.station.chart.left_out;
    check.station.chart = chart_points(check.chart);
    check.station.chart.breaks = breaks;
    check.station.chart.left_out = left_out;
  }
  check.report.stations.push_back(std::move(check.station));
  check.in_station = false;
}

// Looks at the stations already stored in the report, so the last one must have been closed by
// end_station first.
void check_station_list_order(FileCheck& check) {
  const std::vector<StationSummary>& stations = check.report.stations;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationSummary& station = stations[i];
    if (station.records > 0) continue;
    // Just the station in the final place counts as last. With two empty stations at the end, the
    // first of them gets FINDING_EMPTY_STATION.
    const bool last = i + 1 == stations.size();
    add_finding_for(check, last ? FINDING_EMPTY_STATION_LAST : FINDING_EMPTY_STATION, station.line,
                    station.identifier, [&] {
                      return "station " + quoted(station.identifier) + " has no records" +
                             (last ? " and ends the file" : "");
                    });
  }
}

// Station by station in list order: a station is missing when the file has
// no station of its identifier at its place; records are missing (or extra)
// when the count differs from its data file's.
void compare_with_expected(FileCheck& check) {
  if (!check.options->expected) return;
  const std::vector<ExpectedStation>& expected = *check.options->expected;
  const std::vector<StationSummary>& stations = check.report.stations;
  // The place reached in the file's stations, which moves forward on its own while `i` walks the
  // list.
  std::size_t found = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ExpectedStation& want = expected[i];
    // A station the list does not have is passed over.
    if (found + 1 < stations.size() && stations[found].identifier != want.identifier &&
        stations[found + 1].identifier == want.identifier) {
      // For a list A, C and a file A, B, C, `found` stands at B when C is wanted, and the next
      // station matches, so B is skipped. One station at most is skipped per list entry.
      ++found;
    }
    const bool stops_here = !want.conversion_stops.empty();
    if (found < stations.size() && stations[found].identifier == want.identifier) {
      // Moves past the matched station, so a later entry of the same name needs another station in
      // the file.
      const StationSummary& station = stations[found++];
      const auto has = [&] {
        return "station " + quoted(want.identifier) + " has " + std::to_string(station.records) +
               (station.records == 1 ? " record" : " records");
      };
      // Too many records are reported under the same kind as too few.
      if (want.records_known && station.records != want.records) {
        add_finding_for(check, FINDING_RECORDS_MISSING, station.line, station.identifier,
                        [&] { return has() + ", its data file " + std::to_string(want.records); });
      } else if (!want.records_known && stops_here) {
        add_finding_for(check, FINDING_RECORDS_MISSING, station.line, station.identifier, [&] {
          return has() + ", the conversion stops before its data file's count";
        });
      }
      if (stops_here) {
        add_finding_for(check, FINDING_CONVERSION_STOPS, station.line, station.identifier,
                        [&] { return want.conversion_stops; });
      }
      continue;
    }
    // The place in the file is kept for the next entry: with a list A, B, C and a file A, C, B is
    // reported at C's line as number 2, and C then matches.
    const std::uint64_t line = found < stations.size() ? stations[found].line : check.line;
    add_finding_for(check, FINDING_STATION_MISSING, line, want.identifier, [&] {
      return "station " + quoted(want.identifier) + " (number " + std::to_string(i + 1) +
             " of the list) is not in the file";
    });
    if (stops_here) {
      add_finding_for(check, FINDING_CONVERSION_STOPS, line, want.identifier,
                      [&] { return want.conversion_stops; });
    }
  }
}

}  // namespace tolvane::check::detail
