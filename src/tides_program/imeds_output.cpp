/*
 * Writes tides computed from harmonic constants as IMEDS text: one header, then a station line and
 * data lines for each station that has constants. Both public functions give in_batches two steps,
 * one that computes a station's tide on several threads and one that writes it in station order,
 * so the stream is used by one thread at a time. The predicted tide shares one list of times among
 * all stations, while the residual takes each station's own record times.
 */
#include "imeds_output.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "imeds/layout.h"
#include "output/data_line.h"
#include "output/real_text.h"

namespace tolvane::tides_program {
namespace {

// The date and time of seconds since 1970 (proleptic Gregorian, UTC).
void time_fields(std::int64_t seconds, int32_t (&fields)[6]) {
  // Division truncates towards zero, so times before 1970 need a correction: -1 gives day 0 and
  // rest -1, which become day -1 and 86399, that is 1969-12-31 23:59:59.
  std::int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days to a civil date, counting 400-year eras from 0000-03-01.
  days += 719468;
  // An era is 146097 days. Taking off 146096 first makes the division round down for negative days
  // too.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Takes out the leap days before dividing by 365. For 1970-01-01 the day of the era is 135080:
  // (135080 - 92 + 3 - 0) / 365 = 369, and with era 4 that is year 1969, counted from March.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Years start in March, which puts the leap day last and lets 153 days per five months give the
  // month. Day 306 gives index 10 and day 1: January, hence the extra year added below.
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  fields[0] = static_cast<int32_t>(year);
  fields[1] = static_cast<int32_t>(month);
  fields[2] = static_cast<int32_t>(day);
  fields[3] = static_cast<int32_t>(rest / 3600);
  fields[4] = static_cast<int32_t>(rest / 60 % 60);
  fields[5] = static_cast<int32_t>(rest % 60);
}

// The label, site and datum of the first file read; the converter's where
// there is none.
void write_header(std::ostream& out, const std::vector<FileTides>& files) {
  std::string label(imeds::CONVERTED_VARIABLES[2].label);
  std::string site(imeds::CONVERTED_SITE), datum(imeds::CONVERTED_DATUM);
  for (const FileTides& file : files) {
    if (!file.error.empty()) continue;
    if (!file.label.empty()) label = file.label;
    if (!file.site.empty()) site = file.site;
    if (!file.datum.empty()) datum = file.datum;
    break;
  }
  out << ' ' << imeds::CONVERTED_VARIABLES[2].title << "\r\n"
      << " % year month day hour min sec " << label << "\r\n"
      << ' ' << site << ' ' << imeds::CONVERTED_TIME_ZONE << ' ' << datum << "\r\n";
}

void write_station_line(std::ostream& out, const StationTides& station) {
  char latitude[GENERAL_FIELD.width], longitude[GENERAL_FIELD.width];
  write_float(latitude, GENERAL_FIELD, station.latitude);
  write_float(longitude, GENERAL_FIELD, station.longitude);
  out << ' ' << station.identifier << ' ';
  // Written by length, as the buffer has room for the field and no terminating null.
  out.write(latitude, GENERAL_FIELD.width);
  out << ' ';
  out.write(longitude, GENERAL_FIELD.width);
  out << "\r\n";
}

void write_line(std::ostream& out, std::int64_t time, double value) {
  int32_t fields[6];
  time_fields(time, fields);
  char line[DATA_LINE_LENGTH];
  format_data_line(line, data_line_prefix(fields), value);
  out.write(line, DATA_LINE_LENGTH);
}

bool predicts(const StationTides& station) {
  return station.analysis.status == tides::ANALYSIS_DONE;
}

// The stations with constants, a few per thread at a time: tide(station)
// in parallel, then write(station, its tide) in order.
void in_batches(const std::vector<FileTides>& files, unsigned threads,
                const std::function<std::vector<double>(const StationTides&)>& tide,
                const std::function<void(const StationTides&, const std::vector<double>&)>& write) {
  // Pointers into files, which must stay unchanged until the last batch is written.
  std::vector<const StationTides*> stations;
  for (const FileTides& file : files) {
    for (const StationTides& station : file.stations) {
      if (predicts(station)) stations.push_back(&station);
    }
  }
  // threads must be at least 1: with an empty batch the loop below would not advance.
  const std::size_t batch = 2 * static_cast<std::size_t>(threads);
  std::vector<std::vector<double>> tides(batch);
  for (std::size_t first = 0; first < stations.size(); first += batch) {
    const std::size_t count = std::min(batch, stations.size() - first);
    // Each k fills its own slot, so the threads need no lock.
    parallel_for(count, threads, [&](std::size_t k) { tides[k] = tide(*stations[first + k]); });
    for (std::size_t k = 0; k < count; ++k) {
      write(*stations[first + k], tides[k]);
      // Swapping with an empty vector gives the memory back, which clear() need not do; no more
      // than one batch of tides is held at a time.
      std::vector<double>().swap(tides[k]);
    }
  }
}

}  // namespace

void write_predicted_tide(std::ostream& out, const std::vector<FileTides>& files,
                          std::int64_t from, std::int64_t to, std::int64_t step,
                          unsigned threads) {
  write_header(out, files);
  std::vector<std::int64_t> times;
  // step must be positive. to itself is reached only if it falls on a step: 0 to 10 by 4 gives 0,
  // 4 and 8.
  for (std::int64_t t = from; t <= to; t += step) times.push_back(t);
  in_batches(
      files, threads,
      [&](const StationTides& station) { return tides::predict_series(station.analysis, times); },
      [&](const StationTides& station, const std::vector<double>& tide) {
        write_station_line(out, station);
        for (std::size_t k = 0; k < times.size(); ++k) write_line(out, times[k], tide[k]);
      });
}

void write_residual(std::ostream& out, const std::vector<FileTides>& files, unsigned threads) {
  write_header(out, files);
  in_batches(
      files, threads,
      [](const StationTides& station) {
        // The tide is computed at unusable records as well, so that index k means the same record
        // in times, values and tide; the writer then skips those whose value is NaN.
        return tides::predict_series(station.analysis, station.times);
      },
      [&](const StationTides& station, const std::vector<double>& tide) {
        write_station_line(out, station);
        for (std::size_t k = 0; k < station.times.size(); ++k) {
          if (std::isnan(station.values[k])) continue;
          write_line(out, station.times[k], station.values[k] - tide[k]);
        }
      });
}

}  // namespace tolvane::tides_program
