// The check of one file, line by line: three header lines, then station lines
// and data lines. Only the per-station summaries and the first findings of
// each kind are kept, so memory does not grow with the file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "check/chart_reduction.h"
#include "check/check.h"
#include "check/civil_time.h"
#include "check/data_line.h"
#include "check/usual_step.h"

namespace tolvane_check {
namespace {

using detail::DataLine;

constexpr std::size_t READ_SIZE = std::size_t{1} << 20;
constexpr std::uint64_t PROGRESS_EVERY = std::uint64_t{16} << 20;
constexpr std::size_t QUOTED_TEXT = 60;  // of an unreadable line, in a finding

struct FileCheck {
  const CheckOptions* options = nullptr;
  FileReport report;
  std::uint64_t line = 0;
  bool in_station = false;
  StationSummary station;
  bool has_previous_time = false;
  Seconds previous_time = 0;
  detail::StepTracker steps;
  detail::ChartReduction chart;
  // The last date converted to days, since it changes once a day at most.
  std::int64_t cached_year = 0, cached_month = 0, cached_day = 0, cached_days = 0;
  std::vector<std::string_view> words;
};

std::string quoted(std::string_view text) {
  std::string out = "'";
  out.append(text.substr(0, QUOTED_TEXT));
  if (text.size() > QUOTED_TEXT) out += "...";
  out += "'";
  return out;
}

// Counts every finding, keeps the first few of each kind; the text is only
// made for those kept.
template <typename MakeText>
void add_finding_for(FileCheck& check, FindingKind kind, std::uint64_t line,
                     const std::string& station, MakeText make_text) {
  std::uint64_t& count = check.report.finding_counts[kind];
  if (count++ >= check.options->findings_kept) return;
  check.report.findings.push_back(Finding{kind, line, station, make_text()});
}

// A finding about the current station, if any.
template <typename MakeText>
void add_finding(FileCheck& check, FindingKind kind, std::uint64_t line, MakeText make_text) {
  add_finding_for(check, kind, line, check.station.identifier, make_text);
}

void fail(FileCheck& check, std::uint64_t line, const std::string& message) {
  if (check.report.failed) return;
  check.report.failed = true;
  check.report.error_line = line;
  check.report.error = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

void report_gap(FileCheck& check, const detail::Step& step, Seconds usual) {
  ++check.station.gaps;
  add_finding(check, FINDING_GAP, step.line, [&] {
    return "no record for " + std::to_string(step.length) + " s after " + time_text(step.from) +
           " (usual step " + std::to_string(usual) + " s)";
  });
}

void settle(FileCheck& check) {
  for (const detail::Step& gap : detail::settle_steps(check.steps)) {
    report_gap(check, gap, check.steps.usual);
  }
}

void end_station(FileCheck& check) {
  if (!check.in_station) return;
  settle(check);
  check.station.step = check.steps.usual;
  if (check.options->keep_chart) check.station.chart = detail::chart_points(check.chart);
  check.report.stations.push_back(std::move(check.station));
  check.in_station = false;
}

void begin_station(FileCheck& check, std::string identifier, double latitude, double longitude) {
  end_station(check);
  check.station = StationSummary{};
  check.station.identifier = std::move(identifier);
  check.station.latitude = latitude;
  check.station.longitude = longitude;
  check.station.line = check.line;
  check.in_station = true;
  check.has_previous_time = false;
  check.steps = detail::StepTracker{};
  check.chart = detail::ChartReduction{};
  const std::string& id = check.station.identifier;
  if (id.empty()) {
    add_finding(check, FINDING_IDENTIFIER_EMPTY, check.line,
                [] { return std::string("the station line has no identifier"); });
  } else if (id.find_first_of(" \t") != std::string::npos) {
    add_finding(check, FINDING_IDENTIFIER_BLANK, check.line,
                [&] { return "identifier " + quoted(id) + " holds a blank"; });
  }
}

// Which fields of a data line in our layout the readers would not part.
void check_touching(FileCheck& check, std::string_view line) {
  const unsigned touching = detail::touching_fields(line);
  if (touching == 0) return;
  add_finding(check, FINDING_FIELDS_TOUCH, check.line, [&] {
    int field = 1;
    while ((touching & (1u << field)) == 0) ++field;
    std::vector<std::string_view> words;
    detail::split_words(line, words);
    std::string glued;
    for (const std::string_view word : words) {
      if (word.size() > glued.size()) glued = std::string(word);
    }
    return "no blank between the " + std::string(detail::field_name(field - 1)) + " and the " +
           std::string(detail::field_name(field)) + ": split on blanks the line has " +
           std::to_string(words.size()) + " words, one of them '" + glued + "'";
  });
}

// Returns true when the line holds a real time.
bool check_time(FileCheck& check, const DataLine& data) {
  const auto& t = data.time;
  if (!detail::valid_time(t[0], t[1], t[2], t[3], t[4], t[5])) {
    add_finding(check, FINDING_INVALID_DATE, check.line, [&] {
      char text[160];
      std::snprintf(text, sizeof text, "no such time: %lld-%lld-%lld %lld:%lld:%lld",
                    static_cast<long long>(t[0]), static_cast<long long>(t[1]),
                    static_cast<long long>(t[2]), static_cast<long long>(t[3]),
                    static_cast<long long>(t[4]), static_cast<long long>(t[5]));
      return std::string(text);
    });
    return false;
  }
  if (t[0] != check.cached_year || t[1] != check.cached_month || t[2] != check.cached_day) {
    check.cached_year = t[0];
    check.cached_month = t[1];
    check.cached_day = t[2];
    check.cached_days = detail::days_since_1970(t[0], t[1], t[2]);
  }
  const Seconds time = check.cached_days * 86400 + t[3] * 3600 + t[4] * 60 + t[5];
  StationSummary& station = check.station;
  if (!station.has_time) {
    station.has_time = true;
    station.first = time;
  }
  station.last = time;
  if (check.has_previous_time) {
    const Seconds previous = check.previous_time;
    if (time <= previous) {
      add_finding(check, FINDING_TIME_NOT_INCREASING, check.line, [&] {
        return time_text(time) + (time == previous ? " again" : " after " + time_text(previous));
      });
    } else {
      const detail::Step step{time - previous, previous, check.line};
      if (detail::add_step(check.steps, step)) report_gap(check, step, check.steps.usual);
      if (detail::steps_ready(check.steps)) settle(check);
    }
  }
  check.has_previous_time = true;
  check.previous_time = time;
  return true;
}

void check_data(FileCheck& check, const DataLine& data, std::string_view line, bool in_layout) {
  ++check.report.data_lines;
  if (!check.in_station) {
    add_finding(check, FINDING_UNREADABLE_LINE, check.line,
                [&] { return "a data line before any station line: " + quoted(line); });
    return;
  }
  StationSummary& station = check.station;
  ++station.records;
  if (data.asterisk_fields != 0) {
    int fields = 0;
    for (int field = 0; field < detail::DATA_FIELDS; ++field) {
      if ((data.asterisk_fields & (1u << field)) != 0) ++fields;
    }
    station.asterisks += static_cast<std::uint64_t>(fields);
    add_finding(check, FINDING_ASTERISKS, check.line, [&] {
      std::string names;
      for (int field = 0; field < detail::DATA_FIELDS; ++field) {
        if ((data.asterisk_fields & (1u << field)) == 0) continue;
        if (!names.empty()) names += ", ";
        names += detail::field_name(field);
      }
      return "asterisks for a number too wide for its field: " + names;
    });
  } else if (in_layout) {
    check_touching(check, line);
  }
  switch (data.shape) {
    case detail::VALUE_FINITE:
      if (!station.has_value) {
        station.has_value = true;
        station.min = station.max = data.value;
      } else {
        station.min = std::min(station.min, data.value);
        station.max = std::max(station.max, data.value);
      }
      break;
    case detail::VALUE_NAN:
      ++station.nan;
      add_finding(check, FINDING_NAN, check.line, [] { return std::string("value NaN"); });
      break;
    case detail::VALUE_PLUS_INFINITY:
    case detail::VALUE_MINUS_INFINITY:
      ++station.infinity;
      add_finding(check, FINDING_INFINITY, check.line, [&] {
        return std::string(data.shape == detail::VALUE_PLUS_INFINITY ? "value +Infinity"
                                                                     : "value -Infinity");
      });
      break;
    case detail::VALUE_ASTERISKS:
      break;
  }
  if ((data.asterisk_fields & 0x3Fu) != 0) return;  // no time to judge
  if (check_time(check, data) && check.options->keep_chart && data.shape == detail::VALUE_FINITE) {
    detail::add_chart_value(check.chart, check.previous_time, data.value);
  }
}

bool has_control_byte(FileCheck& check, std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      char text[120];
      std::snprintf(text, sizeof text,
                    "byte 0x%02X at column %zu: not a text file, so not an IMEDS file", byte,
                    i + 1);
      fail(check, check.line, text);
      return true;
    }
  }
  return false;
}

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

void check_header(FileCheck& check, std::string_view line) {
  if (has_control_byte(check, line)) return;
  const std::string_view text = trim(line);
  if (check.line <= 2) {
    if (text.empty() || text[0] != '%') {
      fail(check, check.line,
           "an IMEDS file begins with two comment lines starting with '%' "
           "and a line naming the site, time zone and datum");
      return;
    }
    if (check.line == 1) {
      check.report.title = std::string(trim(text.substr(1)));
    } else {
      // After '%' and the six words of the time come the value's name and unit.
      detail::split_words(text, check.words);
      if (check.words.size() > 7) {
        const char* from = check.words[7].data();
        check.report.label =
            std::string(from, static_cast<std::size_t>(text.data() + text.size() - from));
      }
    }
  } else if (text.empty()) {
    fail(check, check.line,
         "the third header line is blank; it names the site, time zone and datum");
  }
}

// A station line: an identifier (any words, or none) then two real numbers.
bool read_station(FileCheck& check) {
  std::vector<std::string_view>& words = check.words;
  if (words.size() < 2) return false;
  detail::ValueShape shape{};
  double latitude = 0;
  double longitude = 0;
  if (!detail::read_real_word(words[words.size() - 2], shape, latitude) ||
      shape == detail::VALUE_ASTERISKS ||
      !detail::read_real_word(words[words.size() - 1], shape, longitude) ||
      shape == detail::VALUE_ASTERISKS) {
    return false;
  }
  std::string identifier;
  if (words.size() > 2) {
    const char* from = words.front().data();
    const char* to = words[words.size() - 3].data() + words[words.size() - 3].size();
    identifier.assign(from, static_cast<std::size_t>(to - from));
  }
  begin_station(check, std::move(identifier), latitude, longitude);
  return true;
}

void check_line(FileCheck& check, std::string_view line) {
  ++check.line;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (check.line <= 3) {
    check_header(check, line);
    return;
  }
  DataLine data;
  if (detail::read_data_columns(line, data)) {
    check_data(check, data, line, true);
    return;
  }
  if (has_control_byte(check, line)) return;
  detail::split_words(line, check.words);
  if (detail::read_data_words(check.words, data)) {
    check_data(check, data, line, false);
  } else if (!read_station(check)) {
    add_finding(check, FINDING_UNREADABLE_LINE, check.line,
                [&] { return "neither a station line nor a data line: " + quoted(line); });
  }
}

void finish(FileCheck& check) {
  if (check.report.failed) return;
  if (check.line == 0) {
    fail(check, 0, "the file is empty; an IMEDS file begins with three header lines");
    return;
  }
  if (check.line < 3) {
    fail(check, check.line, "the file ends within the three header lines of an IMEDS file");
    return;
  }
  end_station(check);
  check.report.lines = check.line;
  std::vector<StationSummary>& stations = check.report.stations;
  if (!stations.empty() && stations.back().records == 0) {
    const StationSummary& last = stations.back();
    add_finding_for(check, FINDING_EMPTY_STATION_LAST, last.line, last.identifier, [&] {
      return "station " + quoted(last.identifier) + " has no records and ends the file";
    });
  }
  // Gaps among a station's first steps are found late; put them in line order.
  std::stable_sort(check.report.findings.begin(), check.report.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

}  // namespace

FileReport check_stream(const std::string& path, const ReadSome& read_some,
                        const CheckOptions& options) {
  FileCheck check;
  check.options = &options;
  check.report.path = path;
  // Left uninitialised: a short file touches only the pages it fills.
  const std::size_t buffer_size = READ_SIZE + MAX_LINE;
  const std::unique_ptr<char[]> buffer(new char[buffer_size]);
  std::size_t held = 0;
  std::uint64_t bytes_read = 0;
  std::uint64_t next_progress = PROGRESS_EVERY;
  for (;;) {
    const long got = read_some(buffer.get() + held, buffer_size - held);
    if (got < 0) {
      fail(check, 0, std::string("cannot read: ") + std::strerror(errno));
      break;
    }
    if (got == 0) {
      if (held > 0) check_line(check, std::string_view(buffer.get(), held));
      break;
    }
    held += static_cast<std::size_t>(got);
    bytes_read += static_cast<std::uint64_t>(got);
    const char* start = buffer.get();
    const char* const end = buffer.get() + held;
    while (!check.report.failed) {
      const auto* newline =
          static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
      if (newline == nullptr) break;
      const auto length = static_cast<std::size_t>(newline - start);
      if (length > MAX_LINE) break;
      check_line(check, std::string_view(start, length));
      start = newline + 1;
    }
    if (check.report.failed) break;
    held = static_cast<std::size_t>(end - start);
    if (held > MAX_LINE) {
      fail(check, check.line + 1,
           "longer than " + std::to_string(MAX_LINE) + " bytes: not an IMEDS file");
      break;
    }
    std::memmove(buffer.get(), start, held);
    if (options.progress && bytes_read >= next_progress) {
      options.progress(bytes_read);
      next_progress = bytes_read + PROGRESS_EVERY;
    }
  }
  finish(check);
  if (check.report.failed) {
    check.report.stations.clear();
    check.report.findings.clear();
    check.report.finding_counts = {};
  }
  return std::move(check.report);
}

FileReport check_path(const std::string& path, const CheckOptions& options) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    FileReport report;
    report.path = path;
    report.failed = true;
    report.error = std::string("cannot open: ") + std::strerror(errno);
    return report;
  }
  FileReport report = check_stream(
      path,
      [fd](char* to, std::size_t size) -> long {
        for (;;) {
          const ssize_t got = ::read(fd, to, size);
          if (got >= 0 || errno != EINTR) return static_cast<long>(got);
        }
      },
      options);
  ::close(fd);
  return report;
}

std::uint64_t total_findings(const std::vector<FileReport>& reports) {
  std::uint64_t total = 0;
  for (const FileReport& report : reports) {
    for (const std::uint64_t count : report.finding_counts) total += count;
  }
  return total;
}

}  // namespace tolvane_check
