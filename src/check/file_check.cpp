// The check of one file, line by line: the three header lines, then station
// lines and data lines as the IMEDS reader tells them apart.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../imeds/line_source.h"
#include "file_check_state.h"

namespace tolvane::check {
namespace detail {

// The 60 bytes are counted without the quotes: a text of exactly 60 is shown whole, one of 61
// loses its last byte and gains "..." before the closing quote.
std::string quoted(std::string_view text) {
  constexpr std::size_t SHOWN = 60;
  std::string out = "'";
  out.append(text.substr(0, SHOWN));
  if (text.size() > SHOWN) out += "...";
  out += "'";
  return out;
}

}  // namespace detail

namespace {

using detail::FileCheck;

void fail(FileCheck& check, std::uint64_t line, const std::string& message) {
  if (check.report.failed) return;
  check.report.failed = true;
  check.report.error_line = line;
  check.report.error = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

// Columns count from 1 and 0 means there is none, so column 5 is line[4].
void note_control_byte(FileCheck& check, std::string_view line, int column) {
  if (column == 0) return;
  detail::add_finding(check, FINDING_CONTROL_BYTE, check.line, [&] {
    char text[64];
    // Through unsigned char, since a byte of 0x80 or over in a signed char would widen to a
    // negative number and print with extra F digits.
    std::snprintf(text, sizeof text, "byte 0x%02X at column %d",
                  static_cast<unsigned char>(line[static_cast<std::size_t>(column - 1)]), column);
    return std::string(text);
  });
}

// Called once for each of the header lines in turn. The guard and the reader both see every line,
// but the report's fields and the header findings wait for the last one, when the header is
// complete.
void check_header_line(FileCheck& check, std::string_view line) {
  note_control_byte(check, line, imeds::control_byte_column(line));
  std::string problem;
  imeds::guard_header_line(check.guard, static_cast<int>(check.line), line);
  if (!imeds::read_header_line(check.header, static_cast<int>(check.line), line, problem)) {
    fail(check, check.line, problem);
    return;
  }
  if (check.line < imeds::HEADER_LINE_COUNT) return;
  if (!imeds::guard_after_header(check.guard, problem)) {
    fail(check, 0, problem);
    return;
  }
  FileReport& report = check.report;
  const imeds::Header& header = check.header;
  report.title = header.title;
  report.label = header.label;
  report.site = header.site;
  report.time_zone = header.time_zone;
  report.datum = header.datum;
  // Until here the settings are those for other variables, put in by check_source; the label now
  // picks the ones the values are judged by. The pointer leads into the options, which must
  // outlive the check.
  check.quality = &quality_settings_for(check.options->quality, header.label);
  for (const imeds::HeaderNote& unusual : header.unusual) {
    detail::add_finding(check, FINDING_HEADER_UNUSUAL, static_cast<std::uint64_t>(unusual.line),
                        [&] { return unusual.text; });
  }
  // A header that names no time zone gets no finding here.
  if (!header.time_zone.empty() && !imeds::is_utc(header.time_zone)) {
    detail::add_finding(check, FINDING_TIME_ZONE_NOT_UTC, imeds::HEADER_LINE_COUNT, [&] {
      return "time zone " + detail::quoted(header.time_zone) + ", not UTC";
    });
  }
}

// A run of blank lines is one finding, at its first line.
void end_blank_run(FileCheck& check) {
  // Makes the call harmless when no run is open, as finish makes it without asking.
  if (check.blank_run == 0) return;
  const std::uint64_t count = check.blank_run;
  detail::add_finding(check, FINDING_UNREADABLE_LINE, check.blank_run_line, [&] {
    return count == 1 ? std::string("a blank line")
                      : std::to_string(count) + " blank lines in a row";
  });
  // Closes the run, so that the next blank line starts a new one with its own first line.
  check.blank_run = 0;
}

// Counts the record, reports how its fields are written, then passes its time and its value to
// their own checks. A record can get findings from several of these steps.
void check_record(FileCheck& check, std::string_view line) {
  const imeds::BodyLine& body = check.body;
  const imeds::Record& record = body.record;
  // Counts data lines before any station line as well, which the stations' own record counts leave
  // out.
  ++check.report.data_lines;
  // Without a station there is no summary to add to and no earlier time or value to compare with,
  // so the line is reported and goes no further.
  if (!check.in_station) {
    detail::add_finding(check, FINDING_UNREADABLE_LINE, check.line, [&] {
      return "a data line before any station line: " + detail::quoted(line);
    });
    return;
  }
  StationSummary& station = check.station;
  ++station.records;
  // Bit k stands for field k. A mask of 0x42 has bits 1 and 6 set: both names go into one finding,
  // and the station's asterisks grow by 2.
  if (record.asterisk_fields != 0) {
    int fields = 0;
    std::string names;
    for (int field = 0; field < imeds::RECORD_FIELD_COUNT; ++field) {
      if ((record.asterisk_fields & (1u << field)) == 0) continue;
      ++fields;
      if (!names.empty()) names += ", ";
      names += imeds::field_name(field);
    }
    station.asterisks += static_cast<std::uint64_t>(fields);
    detail::add_finding(check, FINDING_ASTERISKS, check.line,
                        [&] { return "asterisks for a number too wide for its field: " + names; });
  } else if (body.in_columns) {
    const unsigned touching = imeds::touching_fields(line);
    if (touching != 0) {
      detail::add_finding(check, FINDING_FIELDS_TOUCH, check.line, [&] {
        // Names the first touching field only. The search ends because touching is not 0, and
        // starts at 1 because field 0 has no field before it.
        int field = 1;
        while ((touching & (1u << field)) == 0) ++field;
        // Reuses the word list as scratch space; the record has been read by now. The longest word
        // is shown as the one that fields have run together in, the first of them where lengths
        // are equal.
        imeds::split_words(line, check.words);
        std::string_view glued;
        for (const std::string_view word : check.words) {
          if (word.size() > glued.size()) glued = word;
        }
        return "no blank between the " + std::string(imeds::field_name(field - 1)) + " and the " +
               std::string(imeds::field_name(field)) + ": split on blanks the line has " +
               std::to_string(check.words.size()) + " words, one of them '" + std::string(glued) +
               "'";
      });
    }
  }
  // The mask 0x3F covers the six time fields, so asterisks in the value alone (0x40) still let the
  // time be checked. When timed is false, time means nothing to check_record_value.
  Seconds time = 0;
  const bool timed =
      (record.asterisk_fields & 0x3Fu) == 0 && detail::check_record_time(check, record, time);
  detail::check_record_value(check, record, timed, time);
}

// Reads one line after the header, lets the guard judge whether the file is still IMEDS, then
// sends the line to the check for its kind.
void check_body_line(FileCheck& check, std::string_view line) {
  imeds::BodyLine& body = check.body;
  imeds::read_body_line(line, body, check.words);
  std::string problem;
  if (!imeds::guard_body_line(check.guard, check.line, line, body, problem)) {
    fail(check, 0, problem);
    return;
  }
  // Before the switch, so that a run of blank lines is reported under the station it follows, not
  // under one that this line begins.
  if (body.kind != imeds::LINE_BLANK && check.blank_run != 0) end_blank_run(check);
  note_control_byte(check, line, body.control_column);
  if (body.has_tab && body.kind != imeds::LINE_BLANK) {
    detail::add_finding(check, FINDING_TAB_SEPARATOR, check.line, [&] {
      return std::string(body.kind == imeds::LINE_STATION ? "station line" : "line") +
             " with a tab between its words";
    });
  }
  switch (body.kind) {
    case imeds::LINE_RECORD:
      check_record(check, line);
      break;
    case imeds::LINE_STATION:
      detail::begin_station(check, body.station, line);
      break;
    case imeds::LINE_BLANK:
      if (check.blank_run++ == 0) check.blank_run_line = check.line;
      break;
    case imeds::LINE_UNREADABLE:
      detail::add_finding(check, FINDING_UNREADABLE_LINE, check.line,
                          [&] { return body.unreadable + ": " + detail::quoted(line); });
      break;
  }
  // Set after the switch, so that the checks called from it still see what the line before was.
  check.last_was_record = body.kind == imeds::LINE_RECORD;
}

// Settles what only the end of the file can tell. A file too short for its header fails first,
// since the later steps rely on a header read in full.
void finish(FileCheck& check) {
  if (check.report.failed) return;
  if (check.line == 0) {
    fail(check, 0, "the file is empty; an IMEDS file begins with three header lines");
    return;
  }
  if (check.line < imeds::HEADER_LINE_COUNT) {
    fail(check, check.line, "the file ends within the three header lines of an IMEDS file");
    return;
  }
  std::string problem;
  if (!imeds::guard_end(check.guard, check.line, problem)) {
    fail(check, 0, problem);
    return;
  }
  // No further line will close a run of blank lines that ends the file. It goes before
  // end_station, while the last station is still the current one.
  end_blank_run(check);
  detail::end_station(check);
  check.report.lines = check.line;
  // This and the comparison with the expected stations need the last station closed first.
  detail::check_station_list_order(check);
  detail::compare_with_expected(check);
  // Some findings (gaps among a station's first steps, empty stations) are
  // told late; put them in line order.
  std::stable_sort(check.report.findings.begin(), check.report.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

// Drives one check from first line to last: the first lines go to the header check, the rest to
// the body check, and the first failure stops the reading.
FileReport check_source(const std::string& path, imeds::LineSource& source,
                        const CheckOptions& options) {
  FileCheck check;
  check.options = &options;
  check.quality = &options.quality.others;
  check.report.path = path;
  std::string_view line;
  for (;;) {
    const imeds::SourceStatus status = imeds::next_line(source, line);
    if (status == imeds::SOURCE_END) break;
    if (status == imeds::SOURCE_FAILED) {
      fail(check, source.problem_line, source.problem);
      break;
    }
    check.line = source.line_number;
    if (check.line <= static_cast<std::uint64_t>(imeds::HEADER_LINE_COUNT)) {
      check_header_line(check, line);
    } else {
      check_body_line(check, line);
    }
    if (check.report.failed) break;
  }
  // Also reached after a failure, when it returns at once.
  finish(check);
  // A failed file keeps its error but no stations or findings, as results from part of a file
  // would mislead. With its counts at zero it adds nothing to total_findings.
  if (check.report.failed) {
    check.report.stations.clear();
    check.report.findings.clear();
    check.report.finding_counts = {};
  }
  // The move is needed because report is a member of a local object, which a plain return would
  // copy.
  return std::move(check.report);
}

}  // namespace

// Here path only names the report; the bytes come from read_some.
FileReport check_stream(const std::string& path, const imeds::ReadSome& read_some,
                        const CheckOptions& options) {
  imeds::LineSource source;
  imeds::open_byte_source(source, read_some);
  source.progress = options.progress;
  return check_source(path, source, options);
}

// A file that cannot be opened still gets a report, marked failed and without a line number, so
// that the caller has one per file.
FileReport check_path(const std::string& path, const CheckOptions& options) {
  imeds::LineSource source;
  if (!imeds::open_file_source(source, path)) {
    FileReport report;
    report.path = path;
    report.failed = true;
    report.error = source.problem;
    return report;
  }
  source.progress = options.progress;
  return check_source(path, source, options);
}

// Adds the exact counts and not the findings kept, so those beyond findings_kept are included, and
// ignored kinds, whose counts are zero, are not.
std::uint64_t total_findings(const std::vector<FileReport>& reports) {
  std::uint64_t total = 0;
  for (const FileReport& report : reports) {
    for (const std::uint64_t count : report.finding_counts) total += count;
  }
  return total;
}

void ignore_findings(std::vector<FileReport>& reports, const std::vector<FindingKind>& kinds) {
  for (FileReport& report : reports) {
    for (const FindingKind kind : kinds) {
      // Added before the count is cleared. A kind named twice does no harm: 7 findings move over
      // the first time and 0 the second.
      report.ignored_counts[kind] += report.finding_counts[kind];
      report.finding_counts[kind] = 0;
      report.run_counts[kind] = 0;
    }
    auto& findings = report.findings;
    findings.erase(std::remove_if(findings.begin(), findings.end(),
                                  [&](const Finding& finding) {
                                    return std::find(kinds.begin(), kinds.end(), finding.kind) !=
                                           kinds.end();
                                  }),
                   findings.end());
  }
}

// Needs the reports of all files, and must come before ignore_findings so that a datum finding can
// still be ignored.
void check_across_files(std::vector<FileReport>& reports, const CheckOptions& options) {
  // The datum most files name is the check's; files in another are flagged.
  // Where two or more datums share the most files, none is the check's:
  // every file is flagged, with every datum and the files that name it.
  std::vector<std::pair<std::string, std::vector<std::string>>> datums;  // in first-named order
  std::size_t checked = 0;
  for (const FileReport& report : reports) {
    if (report.failed) continue;
    ++checked;
    auto same = std::find_if(datums.begin(), datums.end(),
                             [&](const auto& datum) { return datum.first == report.datum; });
    // The insertion may move the whole list, so the iterator it returns replaces the old one.
    if (same == datums.end()) same = datums.insert(datums.end(), {report.datum, {}});
    same->second.push_back(report.path);
  }
  std::size_t best = 0, leaders = 0;
  // Points into datums, which must not change from here on.
  const std::string* usual = nullptr;
  for (const auto& [datum, files] : datums) {
    // Files naming A, A and B give best 2 with one leader, so only the file with B is flagged.
    // Files naming A and B give best 1 with two leaders, so both are.
    if (files.size() > best) {
      best = files.size();
      leaders = 1;
      usual = &datum;
    } else if (files.size() == best) {
      ++leaders;
    }
  }
  // Either every checked file names the same datum, or no file was checked and both numbers are 0.
  if (best == checked) return;
  std::string tie;
  if (leaders > 1) {
    usual = nullptr;
    for (const auto& [datum, files] : datums) {
      tie += tie.empty() ? ": " : "; ";
      tie += detail::quoted(datum) + " in ";
      for (std::size_t i = 0; i < files.size(); ++i) tie += (i ? ", " : "") + files[i];
    }
  }
  for (FileReport& report : reports) {
    if (report.failed || (usual && report.datum == *usual)) continue;
    // Counted by hand as add_finding would, since the state of each file's check is gone by now;
    // each file gets at most one such finding.
    std::uint64_t& count = report.finding_counts[FINDING_DATUM_DIFFERS];
    ++report.run_counts[FINDING_DATUM_DIFFERS];
    if (count++ >= options.findings_kept) continue;
    const std::string text =
        usual ? "datum " + detail::quoted(report.datum) + " where the other files have " +
                    detail::quoted(*usual)
              : "datum " + detail::quoted(report.datum) + " where no datum is that of most files" +
                    tie;
    report.findings.push_back(Finding{FINDING_DATUM_DIFFERS, imeds::HEADER_LINE_COUNT, "", text});
    // Puts the new finding among the header's, after those already at the same line.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }
}

}  // namespace tolvane::check
