/*
 * Recognises and reads a text of station series ordered by time, then hands it out ordered by
 * station. read_fort61 walks the lines once, holding each data line to the place the one before it
 * implies, and gathers times and values in Fort61Stations. next_fort61_station then moves the
 * `next` cursor through that store, so it relies on a read that returned true.
 */
#include "model_fort61.h"

#include <cmath>
#include <limits>

#include "text_fields.h"

namespace tolvane::import::detail {
namespace {

bool whole_number(std::string_view word, std::uint64_t& value) {
  // Eighteen digits stay below 10^18, which fits 64 bits, so the sum below cannot overflow. A
  // sign, a point or an empty word is refused.
  if (word.empty() || word.size() > 18) return false;
  value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// A real as the model writes it: E or D before the exponent.
bool model_real(std::string_view word, double& value) {
  std::string text(word);
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return read_number(text, value);
}

bool fail(Fort61Stations& file, std::uint64_t line, std::string problem) {
  file.problem = std::move(problem);
  file.problem_line = line;
  return false;
}

}  // namespace

// A second line without its newline among these bytes counts as no match, so too short a first
// piece gives false.
bool looks_like_fort61(std::string_view bytes) {
  const std::size_t first_end = bytes.find('\n');
  if (first_end == std::string_view::npos) return false;
  std::string_view second = bytes.substr(first_end + 1);
  const std::size_t second_end = second.find('\n');
  if (second_end == std::string_view::npos) return false;
  second = second.substr(0, second_end);
  std::vector<std::string_view> words;
  split_blank(second, words);
  // With CR LF line ends the '\r' may stand as a word after a trailing blank, or cling to the last
  // number, where the loop below strips it.
  if (!words.empty() && words.back() == "\r") words.pop_back();
  if (words.size() < 4 || words.size() > 5) return false;
  std::uint64_t whole = 0;
  double real = 0;
  if (!whole_number(words[0], whole) || !whole_number(words[1], whole)) return false;
  for (std::size_t i = 2; i < words.size(); ++i) {
    std::string_view w = words[i];
    if (!w.empty() && w.back() == '\r') w.remove_suffix(1);
    if (!model_real(w, real)) return false;
  }
  return true;
}

bool read_fort61(Fort61Stations& file, imeds::LineSource& lines,
                 const std::vector<TableStation>& stations, imeds::Seconds cold_start) {
  file.stations = stations;
  std::vector<std::string_view> words;
  std::string_view line;
  imeds::SourceStatus status;
  std::uint64_t count = 0;  // stations the file says it has
  std::uint64_t station = 0;  // of the time being read; count: a time line next
  int header = 0;
  while ((status = imeds::next_line(lines, line)) == imeds::SOURCE_LINE) {
    const std::uint64_t number = lines.line_number;
    if (header == 0) {
      header = 1;
      continue;  // the title
    }
    split_blank(line, words);
    if (header == 1) {
      header = 2;
      std::uint64_t times = 0;
      if (words.size() < 4 || !whole_number(words[0], times) || !whole_number(words[1], count)) {
        return fail(file, number, "expected the number of times and of stations");
      }
      if (count != stations.size()) {
        return fail(file, number,
                    "the file has " + std::to_string(count) + " stations, the station table " +
                        std::to_string(stations.size()));
      }
      station = count;
      continue;
    }
    if (words.empty()) continue;
    // `station` counts the values read for the current time. With count 2 the lines run: time
    // (station 0), first value (1), second value (2, equal to count), and so the next is a time
    // again.
    if (station == count) {
      double time = 0;
      if (words.size() < 2 || !model_real(words[0], time) || !std::isfinite(time) ||
          std::fabs(time) > 4e11) {
        return fail(file, number, "expected a time in seconds and its step");
      }
      file.times.push_back(cold_start + static_cast<imeds::Seconds>(std::llround(time)));
      station = 0;
      if (count == 0) station = count;
      continue;
    }
    std::uint64_t k = 0;
    double value = 0;
    // Station numbers must run 1, 2, 3 without gap or repeat, because only a value's position in
    // `values` tells whose it is.
    if (words.size() != 2 || !whole_number(words[0], k) || k != station + 1 ||
        !model_real(words[1], value)) {
      return fail(file, number,
                  "expected station " + std::to_string(station + 1) + " and its value");
    }
    file.values.push_back(value);
    ++station;
  }
  if (status == imeds::SOURCE_FAILED) return fail(file, lines.problem_line, lines.problem);
  if (header < 2) return fail(file, 0, "expected a title line and a line of counts");
  // A file may end only after a full time, which keeps values.size() equal to times.size() *
  // count, as the indexing per station requires.
  if (station != count) {
    return fail(file, lines.line_number,
                "the file ends within a time: expected station " + std::to_string(station + 1));
  }
  return true;
}

imeds::SeriesStatus next_fort61_station(Fort61Stations& file, imeds::StationSeries& out) {
  if (file.next >= file.stations.size()) return imeds::SERIES_END;
  const std::size_t s = file.next++;
  const std::size_t count = file.stations.size();
  out.identifier = file.stations[s].identifier;
  out.latitude = file.stations[s].latitude;
  out.longitude = file.stations[s].longitude;
  out.line = 0;
  out.times = file.times;
  out.values.resize(file.times.size());
  // With 3 stations, station s = 1 at t = 2 is values[2 * 3 + 1], the eighth value.
  for (std::size_t t = 0; t < file.times.size(); ++t) out.values[t] = file.values[t * count + s];
  return imeds::SERIES_STATION;
}

}  // namespace tolvane::import::detail
