/*
 * Decides from two headers whether the files can be compared and on what terms, and reads the
 * table of datum offsets. A model's header is first brought to the same form whatever the file's
 * kind, by model_header; settle_headers then checks zones, units and datums in that order and
 * stops at the first obstacle. What can be bridged is recorded as a note in the comparison, and
 * what cannot comes back as a problem text with false. Names and header texts pass through
 * terminal_text before they enter a message or note.
 */
#include "file_headers.h"

#include <charconv>
#include <cmath>

#include "../imeds/header_lines.h"
#include "../imeds/line_source.h"
#include "../imeds/time_zone.h"
#include "report/terminal_text.h"

namespace tolvane::compare {
namespace {

// Turns the empty text that stands for an unstated header field into an absent value.
std::optional<std::string> given(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

FileHeader file_header(const imeds::HeaderMeaning& meaning) {
  const std::string unit = imeds::unit_text(meaning.unit);
  return FileHeader{given(meaning.site), given(meaning.time_zone), given(meaning.datum),
                    given(unit)};
}

std::string quoted(const std::string& text) { return "'" + report::terminal_text(text) + "'"; }

// The offset of a file's zone, or the problem.
bool zone_terms(const std::string& path, const imeds::HeaderMeaning& meaning, Seconds& offset,
                std::vector<std::string>& notes, std::string& problem) {
  // The zone is reported at the last line of the header, whose number is the header's line count.
  const std::string line = path + ": line " + std::to_string(imeds::HEADER_LINE_COUNT) + ": ";
  if (meaning.time_zone.empty()) {
    problem = line + "no time zone is given; times can be compared only in a known zone";
    return false;
  }
  if (!meaning.zone_offset) {
    problem = line + "time zone " + quoted(meaning.time_zone) +
              " has no known offset from UTC; times can be compared only in a known zone";
    return false;
  }
  offset = *meaning.zone_offset;
  // A file already in UTC needs no conversion and so gets no note.
  if (offset != 0) {
    notes.push_back("times of " + report::terminal_text(path) + " converted to UTC from " +
                    report::terminal_text(meaning.time_zone) + " (" + imeds::offset_text(offset) +
                    ")");
  }
  return true;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The carriage return is dropped at the end only, where a file with CRLF line ends leaves it.
  // The result is a view into the caller's text and owns nothing.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

// With the zone fixed at UTC and its offset at 0, such a file passes the zone check without a
// note. An empty datum stays empty and is later noted as unknown.
imeds::HeaderMeaning netcdf_meaning(const std::string& units, const std::string& datum) {
  imeds::HeaderMeaning meaning;
  meaning.time_zone = "UTC";
  meaning.zone_offset = 0;
  meaning.datum = datum;
  meaning.unit = imeds::read_unit(units);
  return meaning;
}

bool settle_headers(const imeds::HeaderMeaning& observed, const imeds::HeaderMeaning& model,
                    const CompareOptions& options, Comparison& result, HeaderTerms& terms,
                    std::string& problem) {
  // The caller must have set the names of both files in the result, since the messages below use
  // them. On a false return the headers and any notes made so far remain in the result.
  result.observed_header = file_header(observed);
  result.model_header = file_header(model);
  result.unit = result.observed_header.unit;
  // The observed file is checked first; if its zone fails, the model's is not looked at, so one
  // problem is reported at a time.
  if (!zone_terms(result.observed, observed, terms.observed_offset, result.notes, problem) ||
      !zone_terms(result.model, model, terms.model_offset, result.notes, problem)) {
    return false;
  }
  // Values without a unit named are taken as they are.
  if (observed.unit.kind != imeds::UNIT_NONE && model.unit.kind != imeds::UNIT_NONE) {
    // The conversion runs from the model's unit to the observed one, which is also the unit of the
    // result. If either file names no unit, the terms keep their default conversion.
    if (!imeds::unit_conversion(model.unit, observed.unit, terms.model_to_observed)) {
      problem = report::terminal_text(result.observed) + " is in " + quoted(observed.unit.text) +
                ", " + report::terminal_text(result.model) + " in " + quoted(model.unit.text) +
                ": values in these units cannot be converted to one another";
      return false;
    }
    if (observed.unit != model.unit) {
      result.notes.push_back("model values converted from " + imeds::unit_text(model.unit) +
                             " to " + imeds::unit_text(observed.unit));
    }
  }
  // Set whenever offsets were given, even if both files name the same datum or one names none.
  result.datum_offsets_applied = options.datum_offsets.has_value();
  if (observed.datum.empty()) result.notes.emplace_back("observed datum unknown");
  if (model.datum.empty()) result.notes.emplace_back("model datum unknown");
  // An unknown datum does not stop the comparison; only two named datums that differ can.
  if (!observed.datum.empty() && !model.datum.empty() &&
      !imeds::same_datum(observed.datum, model.datum)) {
    const std::string both = "observed " + report::terminal_text(observed.datum) + ", model " +
                             report::terminal_text(model.datum);
    // Offsets take precedence over the permission to mismatch when both are given.
    if (options.datum_offsets) {
      result.notes.push_back("datums differ (" + both +
                             "): the offsets given added to the "
                             "model's values");
    } else if (options.allow_datum_mismatch) {
      result.notes.push_back("datums differ (" + both + "): compared as they are");
    } else {
      problem = report::terminal_text(result.observed) + " is on datum " + quoted(observed.datum) +
                ", " + report::terminal_text(result.model) + " on " + quoted(model.datum) +
                ": give the offsets between them (--datum-offsets FILE) or compare them as "
                "they are (--allow-datum-mismatch)";
      return false;
    }
  }
  return true;
}

// A station's own row wins over the "*" row. Without either the result is empty, which is distinct
// from an offset of 0.
std::optional<double> datum_offset_for(const DatumOffsets& offsets, const std::string& station) {
  const auto found = offsets.by_station.find(station);
  if (found != offsets.by_station.end()) return found->second;
  return offsets.others;
}

bool read_datum_offsets(std::string_view path, DatumOffsets& out, std::string& problem) {
  // Starts from an empty table, so nothing from an earlier read survives. After a false return it
  // may hold the rows read before the bad line and should not be used.
  out = DatumOffsets{};
  imeds::LineSource source;
  if (!imeds::open_file_source(source, path)) {
    problem = source.problem;
    return false;
  }
  std::string_view line;
  for (;;) {
    const imeds::SourceStatus status = imeds::next_line(source, line);
    if (status == imeds::SOURCE_END) break;
    if (status == imeds::SOURCE_FAILED) {
      problem = source.problem;
      return false;
    }
    const std::string at = "line " + std::to_string(source.line_number) + ": ";
    if (trim(line).empty()) continue;
    // Splitting at the last comma lets an identifier contain commas: "Pier 3, north,0.25" gives
    // "Pier 3, north" and 0.25.
    const std::size_t comma = line.rfind(',');
    if (comma == std::string_view::npos) {
      problem = at + "not 'identifier,offset'";
      return false;
    }
    const std::string identifier(trim(line.substr(0, comma)));
    const std::string_view number = trim(line.substr(comma + 1));
    if (source.line_number == 1 && identifier == "identifier" && number == "offset") continue;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole field must be used up, so "0.5m" is refused, and so is "+0.5", as from_chars takes
    // no plus sign. It does read "inf" and "nan", which the finite check turns away.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value)) {
      problem = at + "'" + report::terminal_text(std::string(number)) + "' is not a number";
      return false;
    }
    if (identifier.empty()) {
      problem = at + "no identifier";
      return false;
    }
    // The "*" row is kept apart from the stations, so its repetition is tested separately. A
    // repeat is refused even when both values agree.
    const bool twice =
        identifier == "*" ? out.others.has_value() : out.by_station.count(identifier) > 0;
    if (twice) {
      problem = at + "'" + report::terminal_text(identifier) + "' is given twice";
      return false;
    }
    if (identifier == "*") {
      out.others = value;
    } else {
      out.by_station[identifier] = value;
    }
  }
  return true;
}

bool model_header(import::ModelSource& source, imeds::HeaderMeaning& meaning,
                  imeds::FillValues& fills) {
  // Only this branch adds fill values; for a file with a text header the caller's set is left as
  // it was.
  if (import::is_model_file(source)) {
    meaning = netcdf_meaning(import::model_units(source), import::model_datum(source));
    imeds::add_fill_values(fills, import::model_fill_values(source));
    return true;
  }
  if (!imeds::read_series_header(source.imeds)) {
    // The inner reader's reason is copied up, so a caller finds it in the model source whichever
    // branch failed.
    source.problem = source.imeds.problem;
    return false;
  }
  meaning = imeds::header_meaning(source.imeds.header);
  return true;
}

}  // namespace tolvane::compare
