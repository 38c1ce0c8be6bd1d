/*
 * Turns source files into output files one station at a time. import_file picks a reader and hands
 * it a sink; the sink's station call reaches open_station, which first ends the station before,
 * and its reading call collects readings in the run. end_station sorts and thins them, then writes
 * IMEDS blocks or a station data file. finish_import ends the last station, completes all outputs
 * and only then publishes them. The ImportRun carries all state between these steps, and a false
 * return means that its problem fields are set.
 */
#include "import_run.h"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <charconv>

#include "../files/platform.h"
#include "../imeds/header_meaning.h"
#include "imeds_lines.h"
#include "model_source.h"
#include "sources.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

// The converter's mark of a missing value in a station data file.
constexpr double STATION_DATA_MISSING = -99999;
// The longest text the converter keeps of an identifier or a file name.
constexpr std::size_t CONVERTER_TEXT = 120;
// Bytes looked at to tell a file's format.
constexpr std::size_t FIRST_BYTES = 4096;

bool fail(ImportRun& run, const std::string& file, std::uint64_t line, std::string problem) {
  run.problem_file = file;
  run.problem_line = line;
  run.problem = std::move(problem);
  return false;
}

// An output's path doubles as its key in output_for, so one directory and name must give one
// spelling: "out" and "out/" both give "out/name", and "." gives the bare name.
std::string joined(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Site and datum become part of a file's name and words of its third header
// line: letters, digits and - + . _ only.
bool name_word(std::string_view text) {
  // Both dot names would pass the character test below, yet they mean directories, so they are
  // refused first. An empty word would leave a gap in the file name and the header line.
  if (text.empty() || text == "." || text == "..") return false;
  for (const char c : text) {
    const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '+' || c == '.' || c == '_';
    if (!fits) return false;
  }
  return true;
}

// Without a precision, to_chars gives the shortest digits that read back as the same double, so
// 0.1 stays "0.1". The longest such text is 24 characters, which is why 32 bytes suffice and the
// result code is not looked at.
std::string shortest(double value) {
  char text[32];
  const auto converted = std::to_chars(text, text + sizeof text, value);
  return std::string(text, converted.ptr);
}

// A text value of the converter's input, quoted, quotes doubled.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

bool read_whole(const std::string& path, std::string& bytes, std::string& problem) {
  const CallResult opened = platform_open(path, O_RDONLY | O_CLOEXEC, 0);
  if (opened.value < 0) {
    problem = std::string("cannot open: ") + std::strerror(opened.error);
    return false;
  }
  const int fd = static_cast<int>(opened.value);
  bytes.clear();
  char block[1 << 16];
  while (true) {
    const CallResult got = platform_read(fd, block, sizeof block);
    if (got.value < 0) {
      problem = std::string("cannot read: ") + std::strerror(got.error);
      platform_close(fd);
      return false;
    }
    if (got.value == 0) break;
    bytes.append(block, static_cast<std::size_t>(got.value));
  }
  platform_close(fd);
  return true;
}

bool read_first_bytes(const std::string& path, std::string& bytes, std::string& problem) {
  const CallResult opened = platform_open(path, O_RDONLY | O_CLOEXEC, 0);
  if (opened.value < 0) {
    problem = std::string("cannot open: ") + std::strerror(opened.error);
    return false;
  }
  const int fd = static_cast<int>(opened.value);
  bytes.assign(FIRST_BYTES, '\0');
  std::size_t held = 0;
  // One read may return fewer bytes than asked for, so reading goes on until the block is full or
  // the file ends.
  while (held < FIRST_BYTES) {
    const CallResult got = platform_read(fd, bytes.data() + held, FIRST_BYTES - held);
    if (got.value < 0) {
      problem = std::string("cannot read: ") + std::strerror(got.error);
      platform_close(fd);
      return false;
    }
    if (got.value == 0) break;
    held += static_cast<std::size_t>(got.value);
  }
  // A file shorter than the block would otherwise leave zero bytes at the end, and the format
  // would be judged on bytes the file does not hold.
  bytes.resize(held);
  platform_close(fd);
  return true;
}

// The file of one variable of a site and datum, made at its first station.
OutputFile* output_for(ImportRun& run, Variable variable, const std::string& datum,
                       std::size_t& index) {
  const std::string path =
      joined(run.options.out_dir, imeds_file_name(variable, run.current.site, datum));
  // Stations with the same site, datum and variable share one file. Files of this run are looked
  // up before the disk is, so the test for an existing file applies just once to each path.
  for (std::size_t i = 0; i < run.outputs.size(); ++i) {
    if (run.outputs[i].path == path) {
      index = i;
      return &run.outputs[i];
    }
  }
  if (!run.options.force && path_exists(path)) {
    fail(run, path, 0, "exists already; --force replaces it");
    return nullptr;
  }
  // The three vectors grow together, so one index serves them all. Growth may move the OutputFile
  // objects, so the pointer returned holds only until the next output is added.
  run.outputs.emplace_back();
  run.output_stations.push_back(0);
  run.output_lines.push_back(0);
  index = run.outputs.size() - 1;
  OutputFile& file = run.outputs.back();
  if (!create_output(file, path) ||
      !put_output(file, imeds_header(variable, run.current.site, datum))) {
    fail(run, path, 0, file.problem);
    return nullptr;
  }
  return &file;
}

bool write_imeds_blocks(ImportRun& run, const std::vector<const Reading*>& kept) {
  StationSummary& s = run.current;
  for (int v = 0; v < VARIABLE_COUNT; ++v) {
    const auto variable = static_cast<Variable>(v);
    const std::uint8_t bit = variable_bit(variable);
    if ((s.variables & bit) == 0) continue;
    // Lines are counted before the file is asked for, so a variable with nothing to write makes
    // neither a file nor a station line. With three readings whose tp is missing and no fill
    // value, the count is 0. The test must agree with the one in the writing loop, since this
    // count is what gets reported.
    std::uint64_t count = 0;
    for (const Reading* r : kept) {
      if ((r->carried & bit) != 0 && ((r->missing & bit) == 0 || run.options.missing_as)) ++count;
    }
    if (count == 0) continue;
    // The datum concerns water levels alone, so wave files are named "none" even when the station
    // has a datum.
    const std::string datum = variable == VARIABLE_WATLEV ? s.datum : "none";
    std::size_t index = 0;
    OutputFile* file = output_for(run, variable, datum, index);
    if (file == nullptr) return false;
    if (!put_output(*file, imeds_station_line(s.identifier, s.position.latitude,
                                              s.position.longitude))) {
      return fail(run, file->path, 0, file->problem);
    }
    DateCache dates;
    for (const Reading* r : kept) {
      if ((r->carried & bit) == 0) continue;
      const bool missing = (r->missing & bit) != 0;
      if (missing && !run.options.missing_as) continue;
      // The space comes from the output itself and the line is formed in place; imeds_data_line
      // has to fill exactly the length reserved here.
      char* line = reserve_output(*file, DATA_LINE_LENGTH);
      if (line == nullptr) return fail(run, file->path, 0, file->problem);
      imeds_data_line(line, r->time, missing ? *run.options.missing_as : r->values[v], dates);
    }
    s.written[v] = count;
    ++run.output_stations[index];
    run.output_lines[index] += count;
  }
  return true;
}

bool write_station_data(ImportRun& run, const std::vector<const Reading*>& kept) {
  StationSummary& s = run.current;
  // Files are numbered rather than named by identifier, since an identifier may hold characters
  // such as '/' that do not fit a file name. With two stations listed, the next file is
  // station-3.txt. The list grows only once the station is completely written.
  const std::string name = "station-" + std::to_string(run.station_list_lines.size() + 1) + ".txt";
  const std::string path = joined(run.options.station_data, name);
  if (!run.options.force && path_exists(path)) {
    return fail(run, path, 0, "exists already; --force replaces it");
  }
  run.outputs.emplace_back();
  run.output_stations.push_back(1);
  run.output_lines.push_back(0);
  OutputFile& file = run.outputs.back();
  if (!create_output(file, path)) return fail(run, path, 0, file.problem);
  // A station data line has a column for every variable, so a gap needs some number even when the
  // user named no fill value.
  const double fill = run.options.missing_as.value_or(STATION_DATA_MISSING);
  // Times at which nothing but missing values was read are left out, as
  // they are from the IMEDS files.
  std::vector<const Reading*> lines;
  for (const Reading* r : kept) {
    // The mask leaves the variables that were read and are not missing. A reading with hs present
    // and tp missing stays; one with both missing goes, unless a fill value was asked for.
    if (run.options.missing_as || (r->carried & ~r->missing & s.variables) != 0) {
      lines.push_back(r);
    }
  }
  // The number of data lines comes first in the file, which is why the lines are chosen before any
  // text is put out.
  std::string text = std::to_string(lines.size()) + "\n" +
                     "time year month day hour minute second hs unused tp watlev\n";
  if (!put_output(file, text)) return fail(run, path, 0, file.problem);
  for (const Reading* r : lines) {
    std::int64_t f[6];
    imeds::civil_fields(r->time, f);
    text = quoted(imeds::time_text(r->time));
    for (const std::int64_t field : f) text.append(" ").append(std::to_string(field));
    double value[VARIABLE_COUNT];
    for (int v = 0; v < VARIABLE_COUNT; ++v) {
      const std::uint8_t bit = variable_bit(static_cast<Variable>(v));
      const bool present = (r->carried & bit) != 0 && (r->missing & bit) == 0;
      // A variable the source never carried and one it marked as missing both end up as the fill.
      value[v] = present ? r->values[v] : fill;
      // A fill counts as written only where the source carried the variable and the user asked for
      // fills; the fill of a column the source lacks is not counted.
      if ((r->carried & bit) != 0 && (present || run.options.missing_as)) ++s.written[v];
    }
    // The literal 0 takes the column headed "unused", between hs and tp.
    text.append(" ").append(shortest(value[VARIABLE_HS])).append(" 0 ");
    text.append(shortest(value[VARIABLE_TP])).append(" ").append(shortest(value[VARIABLE_WATLEV]));
    text.append("\n");
    if (!put_output(file, text)) return fail(run, path, 0, file.problem);
  }
  run.output_lines.back() = lines.size();
  // The entry waits in memory because the station list starts with its own count, known only in
  // finish_import.
  run.station_list_lines.push_back(quoted(s.identifier) + " " + shortest(s.position.latitude) +
                                   " " + shortest(s.position.longitude) + " " + quoted(name));
  return true;
}

// Runs when another identifier begins and once more at the end of the import. With no station open
// it does nothing and succeeds, so an import without stations passes through.
bool end_station(ImportRun& run) {
  if (!run.station_open) return true;
  run.station_open = false;
  StationSummary& s = run.current;
  const auto earlier = [](const Reading& a, const Reading& b) { return a.time < b.time; };
  // Most sources come in time order already.
  if (!std::is_sorted(run.readings.begin(), run.readings.end(), earlier)) {
    // The sort must be stable: among equal times the reading that came first stays in front, and
    // the loop below keeps that one.
    std::stable_sort(run.readings.begin(), run.readings.end(), earlier);
  }
  std::vector<const Reading*> kept;
  kept.reserve(run.readings.size());
  for (std::size_t i = 0; i < run.readings.size(); ++i) {
    const Reading& r = run.readings[i];
    // After sorting, equal times are neighbours. Times 0, 0 and 3600 give one repeat, and the
    // first and third readings go on. Repeats are left out before flags and missing values are
    // counted, so they do not add to those numbers.
    if (i > 0 && run.readings[i - 1].time == r.time) {
      ++s.repeated;
      continue;
    }
    if (r.flagged) {
      ++s.flagged;
      if (run.options.drop_flagged) {
        ++s.dropped;
        continue;
      }
    }
    for (int v = 0; v < VARIABLE_COUNT; ++v) {
      if ((r.missing & variable_bit(static_cast<Variable>(v))) != 0) ++s.missing[v];
    }
    kept.push_back(&r);
  }
  if (!run.readings.empty()) {
    // The span covers all that was read, including flagged readings that were dropped.
    s.first = run.readings.front().time;
    s.last = run.readings.back().time;
  }
  const bool written = run.options.station_data.empty() ? write_imeds_blocks(run, kept)
                                                        : write_station_data(run, kept);
  // The pointers in kept refer to these readings, so they can be cleared only after writing. The
  // summary is copied after writing too, since the writers fill in its written counts.
  run.readings.clear();
  run.stations.push_back(run.current);
  return written;
}

// Checks a new station fully before the run takes it over. It is called for each station start a
// reader reports, and a false return makes the reader stop.
bool open_station(ImportRun& run, const std::string& path, SourceFormat format,
                  const SourceFacts& facts, const StationStart& start) {
  const std::uint64_t line = start.line;
  // Files of one station given one after another make one series.
  if (run.station_open && run.current.identifier == start.identifier) {
    // The new file may bring other variables, such as waves after water levels; without their bits
    // the writers would pass over them. The readings join those already collected and are sorted
    // together later.
    run.current.variables |= facts.variables;
    return true;
  }
  // The previous station has to be written while run.current still describes it.
  if (!end_station(run)) return false;
  const std::string shown = printable(start.identifier);
  if (start.identifier.empty()) return fail(run, path, line, "a station without an identifier");
  for (const char c : start.identifier) {
    if (c == ' ' || c == '\t' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return fail(run, path, line,
                  "station '" + shown + "': an identifier holds no blank or control byte");
    }
  }
  if (start.identifier.size() > CONVERTER_TEXT) {
    return fail(run, path, line, "station '" + shown + "': an identifier of at most 120 bytes");
  }
  // A station's block is already in the outputs once it has ended, so later readings could no
  // longer be sorted into it.
  for (const StationSummary& s : run.stations) {
    if (s.identifier == start.identifier) {
      return fail(run, path, line,
                  "station " + shown + " is met again after other stations; give its files "
                  "one after another");
    }
  }
  // The summary is built aside and moved into the run only when all checks have passed, so a
  // refused station never becomes the open one.
  StationSummary s;
  s.identifier = start.identifier;
  s.file = path;
  s.format = format_name(format);
  s.variables = facts.variables;
  // A position in the file wins over one from the options, and it counts only when both
  // coordinates are there.
  if (start.latitude && start.longitude) {
    s.position = {*start.latitude, *start.longitude};
  } else if (const auto given = run.options.positions.find(start.identifier);
             given != run.options.positions.end()) {
    s.position = given->second;
  } else {
    return fail(run, path, line,
                "station " + shown + " has no position: give --station " + shown +
                    ",LAT,LON or --station-table FILE");
  }
  s.site = run.options.site.empty() ? facts.site : run.options.site;
  if (!name_word(s.site)) {
    return fail(run, path, line, "a site of letters, digits and - + . _; give --site NAME");
  }
  // Reset for each station, so the offset of the station before cannot reach this one's levels.
  run.datum_offset = 0;
  if ((facts.variables & variable_bit(VARIABLE_WATLEV)) != 0) {
    // A conflict needs both names: a file that states no datum takes the one from the options, and
    // without the option the file's own stands.
    if (facts.datum && !run.options.datum.empty() &&
        !imeds::same_datum(*facts.datum, run.options.datum)) {
      return fail(run, path, line,
                  "the file's water levels are on " + printable(*facts.datum) + ", not " +
                      run.options.datum + "; --to-datum shifts them");
    }
    s.datum = facts.datum ? *facts.datum : run.options.datum;
    // A datum is required for IMEDS files, whose name and header contain it; station data files do
    // without one.
    if (s.datum.empty() && run.options.station_data.empty()) {
      return fail(run, path, 0, "water levels without a datum: give --datum NAME");
    }
    if (!s.datum.empty() && !name_word(s.datum)) {
      return fail(run, path, line,
                  "a datum of letters, digits and - + . _, found " + printable(s.datum) +
                      "; give --datum NAME");
    }
    if (!run.options.to_datum.empty()) {
      // The station's own offset, else the one for every other ("*").
      auto offset = run.options.datum_offsets.find(start.identifier);
      if (offset == run.options.datum_offsets.end()) offset = run.options.datum_offsets.find("*");
      if (offset == run.options.datum_offsets.end()) {
        return fail(run, path, line,
                    "station " + shown + " has no offset to " + run.options.to_datum +
                        " in --datum-offsets");
      }
      // Only the offset and the new name are set here; the sink in import_file adds the offset to
      // each level as it arrives. With an offset of 0.25, a level of 1.0 is stored as 1.25.
      run.datum_offset = offset->second;
      s.datum = run.options.to_datum;
    }
  }
  run.current = std::move(s);
  run.station_open = true;
  return true;
}

// How a model variable's unit becomes the IMEDS file's; the problem, or
// empty.
std::string model_conversion(const VariableChoice& choice, const std::string& units,
                             imeds::UnitConversion& conversion) {
  conversion = {};
  // A file that states no unit is accepted, and the conversion keeps its default.
  if (units.empty() || conversion_to_variable(choice.variable, units, conversion)) return {};
  return "expected " + choice.column + " in a unit of " +
         (choice.variable == VARIABLE_TP ? "time" : "length") + ", found '" + printable(units) +
         "'";
}

// A model file: one source per variable asked for, read station by station
// side by side (a file's variables share its stations and times).
SourceResult import_model(ImportRun& run, const std::string& path, SourceFormat format,
                          SourceSink& sink) {
  SourceResult result;
  std::vector<VariableChoice> choices = run.options.source.variables;
  if (choices.empty()) choices.push_back({VARIABLE_WATLEV, "", false});
  if (format == FORMAT_FORT61 && choices.size() > 1) {
    fail_source(result, 0, "expected one variable: a fort.61 holds one");
    return result;
  }
  std::vector<std::unique_ptr<ModelSource>> sources;
  std::vector<imeds::UnitConversion> conversions(choices.size());
  SourceFacts facts;
  facts.site = format == FORMAT_FORT61 ? "ADCIRC" : "model";
  for (std::size_t i = 0; i < choices.size(); ++i) {
    ModelOptions options;
    options.variable = choices[i].column;
    options.reciprocal = choices[i].reciprocal;
    options.station_table = run.options.station_table;
    options.cold_start = run.options.cold_start;
    sources.push_back(std::make_unique<ModelSource>());
    if (!open_model_source(*sources.back(), path, options)) {
      fail_source(result, 0, sources.back()->problem);
      return result;
    }
    // The name is filled in after the source was opened with the empty one, so it serves only as
    // wording for the unit message.
    if (choices[i].column.empty()) choices[i].column = "the values";
    if (const std::string problem =
            model_conversion(choices[i], model_units(*sources.back()), conversions[i]);
        !problem.empty()) {
      fail_source(result, 0, problem);
      return result;
    }
    // A reading has a single slot per variable, so a second source for the same one would
    // overwrite the first.
    if (facts.variables & variable_bit(choices[i].variable)) {
      fail_source(result, 0, std::string("expected ") + variable_name(choices[i].variable) +
                                 " once among the --variable options");
      return result;
    }
    facts.variables |= variable_bit(choices[i].variable);
    const std::string datum = model_datum(*sources.back());
    if (choices[i].variable == VARIABLE_WATLEV && !datum.empty()) facts.datum = datum;
  }
  std::vector<std::vector<double>> fills;
  for (const auto& source : sources) fills.push_back(model_fill_values(*source));
  std::vector<imeds::StationSeries> series(choices.size());
  while (true) {
    imeds::SeriesStatus status = imeds::SERIES_END;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      status = next_model_station(*sources[i], series[i]);
      if (status == imeds::SERIES_FAILED) {
        fail_source(result, 0, sources[i]->problem);
        return result;
      }
    }
    if (status != imeds::SERIES_STATION) return result;
    StationStart start;
    start.identifier = series[0].identifier;
    // A position that is not finite is left unset, which lets open_station look for one among the
    // options instead of writing a NaN.
    if (std::isfinite(series[0].latitude) && std::isfinite(series[0].longitude)) {
      start.latitude = series[0].latitude;
      start.longitude = series[0].longitude;
    }
    // When the sink refuses, open_station has already put the problem into the run, so the result
    // is marked as stopped and no second problem is made.
    if (!sink.station(facts, start)) {
      result.stopped = true;
      return result;
    }
    Reading reading;
    reading.carried = facts.variables;
    for (std::size_t t = 0; t < series[0].times.size(); ++t) {
      reading.time = series[0].times[t];
      reading.missing = 0;
      for (std::size_t i = 0; i < series.size(); ++i) {
        const Variable v = choices[i].variable;
        const double value = series[i].values[t];
        // Fill values are compared in the file's own unit, before conversion, since a converted
        // fill would no longer match. A NaN equals nothing, so the finite test has to catch it.
        const bool fill = std::find(fills[i].begin(), fills[i].end(), value) != fills[i].end();
        if (std::isfinite(value) && !fill) {
          reading.values[v] = imeds::convert_value(conversions[i], value);
        } else {
          // The one Reading is reused for all times, so this slot may still hold an earlier value;
          // the missing bit is what tells users to ignore it.
          reading.missing |= variable_bit(v);
        }
      }
      if (!sink.reading(reading)) {
        result.stopped = true;
        return result;
      }
    }
  }
}

}  // namespace

// The format is settled per file, so one import can mix sources. The last station stays open on
// return, and a following file with the same identifier can continue it.
bool import_file(ImportRun& run, const std::string& path) {
  SourceFormat format = run.options.format;
  std::string problem;
  if (format == FORMAT_UNKNOWN) {
    std::string first;
    if (!read_first_bytes(path, first, problem)) return fail(run, path, 0, problem);
    format = detect_format(first);
    if (format == FORMAT_UNKNOWN) {
      return fail(run, path, 0,
                  "expected a download of a known source; none fits its first line (--format "
                  "names it)");
    }
  }
  SourceOptions options = run.options.source;
  options.path = path;
  // Tells a refusal by the sink from a failure of the reader. The sink's problem is already
  // recorded, and returning on this flag first keeps it from being overwritten by the reader's
  // result.
  bool sink_failed = false;
  SourceSink sink;
  sink.station = [&](const SourceFacts& facts, const StationStart& start) {
    if (open_station(run, path, format, facts, start)) return true;
    sink_failed = true;
    return false;
  };
  sink.reading = [&](const Reading& reading) {
    run.readings.push_back(reading);
    Reading& r = run.readings.back();
    ++run.current.records;
    // Only a level that is really present is shifted. The value of a missing one has no meaning,
    // and the fill value is put in later, unshifted.
    if ((r.carried & ~r.missing & variable_bit(VARIABLE_WATLEV)) != 0) {
      r.values[VARIABLE_WATLEV] += run.datum_offset;
    }
    return true;
  };

  SourceResult result;
  if (format == FORMAT_NETCDF || format == FORMAT_FORT61) {
    result = import_model(run, path, format, sink);
  } else if (format == FORMAT_COOPS_JSON) {
    std::string bytes;
    if (!read_whole(path, bytes, problem)) return fail(run, path, 0, problem);
    result = read_coops_json(bytes, options, sink);
  } else {
    imeds::LineSource lines;
    if (!imeds::open_file_source(lines, path)) return fail(run, path, 0, lines.problem);
    read_download_lines(format, lines, options, sink, result);
  }
  if (sink_failed) return false;
  if (!result.ok) return fail(run, path, result.failure.line, result.failure.problem);
  run.files.push_back({path, format_name(format), result.bad_line_count, result.bad_lines});
  return true;
}

// Must be called once after the last file, since the final station is still unwritten until then.
bool finish_import(ImportRun& run) {
  if (!end_station(run)) {
    abandon_import(run);
    return false;
  }
  if (!run.options.station_data.empty()) {
    const std::string path = joined(run.options.station_data, "stations.txt");
    if (!run.options.force && path_exists(path)) {
      fail(run, path, 0, "exists already; --force replaces it");
      abandon_import(run);
      return false;
    }
    std::string text = std::to_string(run.station_list_lines.size()) + "\n" +
                       "identifier latitude longitude file\n";
    for (const std::string& line : run.station_list_lines) text.append(line).append("\n");
    if (!create_output(run.station_list, path) || !put_output(run.station_list, text)) {
      fail(run, path, 0, run.station_list.problem);
      abandon_import(run);
      return false;
    }
  }
  std::vector<OutputFile*> all;
  for (OutputFile& file : run.outputs) all.push_back(&file);
  if (!run.station_list.path.empty()) all.push_back(&run.station_list);
  // All files are completed before the first takes its final name, so a failure to complete one,
  // such as a full disk, leaves none of them published.
  for (OutputFile* file : all) {
    if (!finish_output(*file)) {
      fail(run, file->path, 0, file->problem);
      abandon_import(run);
      return false;
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!publish_output(*all[i])) {
      fail(run, all[i]->path, 0, all[i]->problem);
      abandon_import(run);
      return false;
    }
    // The station list, if there is one, comes last in the vector, so lower indexes match the
    // station and line counts of the outputs.
    if (i < run.outputs.size()) {
      run.written.push_back({all[i]->path, run.output_stations[i], run.output_lines[i]});
    } else {
      run.written.push_back({all[i]->path, run.station_list_lines.size(), 0});
    }
  }
  return true;
}

// May run twice for one import, by finish_import and again by its caller, and also before a
// station list was made, so discard_output has to accept a file that is already discarded or was
// never created.
void abandon_import(ImportRun& run) {
  for (OutputFile& file : run.outputs) discard_output(file);
  discard_output(run.station_list);
}

}  // namespace tolvane::import
