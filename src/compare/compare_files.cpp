// The comparison of two files: stations read from both in turns and each
// compared as soon as its partner has been read, so that files listing their
// stations in the same order need a few stations of each in memory; stations
// waiting longer go to disk past a budget.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "compare.h"
#include "file_headers.h"
#include "../import/model_source.h"
#include "pooled_pairs.h"
#include "series_pairing.h"
#include "station_details.h"
#include "station_feed.h"
#include "station_matching.h"
#include "tide_comparison.h"
#include "waiting_stations.h"

namespace tolvane::compare {
namespace {

// What one comparison carries from station to station. compare_station adds to it, and
// compare_sources reads it at the end for the pooled figures and, when nothing paired, for the
// reason.
struct Run {
  const CompareOptions* options = nullptr;
  Comparison* result = nullptr;
  PooledPairs all;
  StationPairs paired;  // each station's in turn
  std::uint64_t all_observed = 0;
  // The longest runs of outliers of any one station, in seconds. They are gathered per station
  // because a run does not go on from one station into the next.
  Seconds longest_positive = 0;
  Seconds longest_negative = 0;
  TidePool tides;
  HeaderTerms terms;
  imeds::FillValues model_fills;  // the options' and the model file's own
  // For the reason when nothing pairs: what the paired stations held.
  std::uint64_t fill_observed = 0;
  std::uint64_t model_records = 0;
  std::uint64_t model_values = 0;  // finite and not fill values
  // The extents start inside out, so that the first station's times replace them. They mean
  // something only once that side has had a record.
  Seconds observed_first = std::numeric_limits<Seconds>::max();
  Seconds observed_last = std::numeric_limits<Seconds>::min();
  Seconds model_first = std::numeric_limits<Seconds>::max();
  Seconds model_last = std::numeric_limits<Seconds>::min();
};

// The model's values as the comparison takes them: fill values as NaN, the
// others in the observed file's unit with the station's datum offset added.
// Returns the number of fill values.
std::uint64_t take_model_values(const Run& run, std::vector<double>& values,
                                std::optional<double> offset) {
  std::uint64_t fills = 0;
  for (double& v : values) {
    // The test comes before the conversion because fill values are written in the model file's own
    // unit: -9999 taken from feet to metres would be about -3047.7 and no longer recognised.
    if (imeds::is_fill_value(run.model_fills, v)) {
      // Replaced rather than removed, so that values and times keep matching by index.
      v = std::numeric_limits<double>::quiet_NaN();
      ++fills;
      continue;
    }
    v = imeds::convert_value(run.terms.model_to_observed, v);
    // Added after the conversion, so the offset is in the observed file's unit: 10 ft with an
    // offset of 0.5 m become 3.048 + 0.5 = 3.548.
    if (offset) v += *offset;
  }
  return fills;
}

// Relies on both series being in time order, since it takes front and back as earliest and latest,
// and on take_model_values having turned fill values into NaN, so that isfinite leaves them out of
// model_values.
void note_extent(Run& run, const imeds::StationSeries& observed,
                 const imeds::StationSeries& model, const StationPairs& paired) {
  run.fill_observed += paired.fill_observed;
  run.model_records += model.times.size();
  for (const double v : model.values) {
    if (std::isfinite(v)) ++run.model_values;
  }
  if (!observed.times.empty()) {
    run.observed_first = std::min(run.observed_first, observed.times.front());
    run.observed_last = std::max(run.observed_last, observed.times.back());
  }
  if (!model.times.empty()) {
    run.model_first = std::min(run.model_first, model.times.front());
    run.model_last = std::max(run.model_last, model.times.back());
  }
}

// False when the pairs cannot be kept for the pooled statistics.
bool compare_station(Run& run, WaitingStation& observed, imeds::StationSeries& model,
                     std::optional<double> km) {
  // The steps build on each other: order both series, convert the model's values, pair them, then
  // work out the figures from the pairs. The model series is changed in place, so it must pass
  // through here only once, or it would be converted and offset twice.
  const CompareOptions& options = *run.options;
  StationResult station;
  // Ordering comes first because the usual step, the pairing and the extents below all read the
  // times as a rising sequence. The number returned is that of records left out for repeating a
  // time.
  station.duplicate_observed = order_by_time(observed.series);
  station.duplicate_model = order_by_time(model);
  if (options.datum_offsets) {
    // Looked up by the observed identifier, which differs from the model's when the two were
    // paired by distance.
    station.datum_offset = datum_offset_for(*options.datum_offsets, observed.series.identifier);
  }
  station.fill_model = take_model_values(run, model.values, station.datum_offset);
  // Twice the usual step bridges a single missing record: with records every 360 s the limit is
  // 720 s, just the distance across one gap.
  const Seconds max_gap =
      options.max_gap ? *options.max_gap : 2 * imeds::series_usual_step(model.times);
  StationPairs& paired = run.paired;
  pair_series(observed.series, model, max_gap, options, paired);
  station.fill_observed = paired.fill_observed;
  note_extent(run, observed.series, model, paired);
  Pairs& pairs = paired.pairs;

  station.identifier = observed.series.identifier;
  station.model_identifier = model.identifier;
  station.distance_km = km;
  station.latitude = observed.series.latitude;
  station.longitude = observed.series.longitude;
  station.order = observed.order;
  station.statistics = pair_statistics(pairs, paired.n_observed);
  // Without a tolerance no outlier is defined, so the skill figures stay unset. The verdict comes
  // last, after the counts and durations it is to judge.
  if (options.tolerance) {
    add_skill_counts(station.statistics, pairs, *options.tolerance);
    add_skill_durations(station.statistics, pairs, *options.tolerance,
                        imeds::series_usual_step(observed.series.times));
    judge_skill(station.statistics, options.max_duration);
    run.longest_positive = std::max(run.longest_positive, station.statistics.mdpo.value_or(0));
    run.longest_negative = std::max(run.longest_negative, station.statistics.mdno.value_or(0));
  }
  // Takes the whole model series and not just the pairs, since the model's peak may fall at a time
  // without an observation.
  station.peak = find_peak(pairs, model, options.peak_window);
  station.monthly = monthly_rows(pairs);
  // Division rounded up, which keeps the chart within CHART_POINTS: 4000 pairs give 1, 4001 give 2
  // and so 2001 points, 10000 give 3 and so 3334 points.
  const std::size_t every =
      options.keep_chart ? (pairs.size() + CHART_POINTS - 1) / CHART_POINTS : 0;
  // A step of 0, as when no chart is kept, would leave the loop below standing at its first pair
  // for ever.
  if (every > 0) {
    for (std::size_t i = 0; i < pairs.size(); i += every) {
      station.chart.times.push_back(pairs.times[i]);
      station.chart.observed.push_back(pairs.observed[i]);
      station.chart.model.push_back(pairs.model[i]);
    }
  }
  add_quantiles(station.statistics, pairs);
  if (options.tides.enabled) {
    station.tides.emplace();
    if (!compare_tides(pairs, paired.n_observed, station.latitude,
                       imeds::series_usual_step(observed.series.times), options, every, run.tides,
                       *station.tides)) {
      run.all.problem = run.tides.residuals.problem;  // reported as the pooled pairs' is
      return false;
    }
  }
  // The station is moved away here and must not be read afterwards; the pairs belong to run.paired
  // and are still there for the pooling.
  run.result->stations.push_back(std::move(station));
  run.all_observed += paired.n_observed;
  return add_pooled_pairs(run.all, pairs);
}

std::string failure(const std::string& path, const std::string& problem) {
  return path + ": " + problem;
}

// Why no observation paired.
std::string nothing_paired_reason(const Run& run) {
  // The tests run from the broadest cause to the narrowest, and each counts on those before it
  // having failed. The extents may be compared only after both sides are known to have held
  // records.
  const Comparison& result = *run.result;
  if (result.stations.empty()) {
    return run.options->match_within_km
               ? "no station paired (identifiers differ and none is near enough)"
               : "no station paired (identifiers differ)";
  }
  const std::string none = "no observation paired: ";
  if (run.model_records == 0) return none + "the model holds no records";
  if (run.all_observed == 0) {
    return none + (run.fill_observed > 0 ? "every observed value is a fill value"
                                         : "no observed value is a number within the times "
                                           "compared");
  }
  if (run.model_values == 0) return none + "every model value is a fill value or not a number";
  // Both comparisons are strict: an observed series ending at the very time the model starts does
  // overlap, and gets the last reason instead.
  if (run.model_last < run.observed_first || run.observed_last < run.model_first) {
    return none + "the times do not overlap: observed " + imeds::time_text(run.observed_first) +
           " to " + imeds::time_text(run.observed_last) + ", model " +
           imeds::time_text(run.model_first) + " to " + imeds::time_text(run.model_last);
  }
  return none + "no observation has a model value at its time or between two model records "
                "close enough to interpolate (--max-gap)";
}

// The headers of both files read and settled before their records.
bool settle_files(Run& run, imeds::SeriesReader& observed, import::ModelSource& model) {
  // On false, result.error holds the message and the caller sets result.failed. No station may be
  // read before this has succeeded.
  Comparison& result = *run.result;
  if (!imeds::read_series_header(observed)) {
    result.error = failure(result.observed, observed.problem);
    return false;
  }
  imeds::HeaderMeaning model_meaning;
  // Starts from the fill values of the options; model_header is handed the set so that the file's
  // own can join them.
  run.model_fills = run.options->fills;
  if (!model_header(model, model_meaning, run.model_fills)) {
    result.error = failure(result.model, model.problem);
    return false;
  }
  std::string problem;
  if (!settle_headers(imeds::header_meaning(observed.header), model_meaning, *run.options, result,
                      run.terms, problem)) {
    result.error = problem;
    return false;
  }
  // The offsets settled from both headers must be in the readers before the first record is read,
  // or the times of the two files would not be on the same clock.
  observed.utc_offset = run.terms.observed_offset;
  model.imeds.utc_offset = run.terms.model_offset;
  return true;
}

// The comparison of two opened sources.
void compare_sources(Comparison& result, imeds::SeriesReader& observed, import::ModelSource& model,
                     const CompareOptions& options) {
  // Reads and pairs by identifier first, then pairs the rest by distance if asked, then pools. Any
  // failure returns early with result.failed and the message set; stations compared up to then
  // stay in the result.
  const std::string& observed_path = result.observed;
  const std::string& model_path = result.model;
  Run run;
  run.options = &options;
  run.result = &result;
  if (!settle_files(run, observed, model)) {
    result.failed = true;
    return;
  }
  // One side of the reading in turns: its stations read (ahead, on a
  // thread of its own), held, and compared once the other side has read
  // their partners.
  struct Side {
    StationFeed feed;
    const std::string* path = nullptr;
    // Points at the reader's own text, which is written only when the reading fails, so it has to
    // be looked up at that moment and not copied here.
    const std::string* problem = nullptr;
    WaitingStations waiting;
    std::size_t count = 0;
    bool done = false;
  };
  // Index 0 is the observed file and 1 the model's; the loop below depends on this to hand
  // compare_station its arguments in the right order.
  Side sides[2];
  // The reader is used on the feed's thread from here on. Its header and line counts are therefore
  // read only after stop_feed.
  start_feed(sides[0].feed,
             [&](imeds::StationSeries& out) { return imeds::next_station(observed, out); });
  sides[0].path = &observed_path;
  sides[0].problem = &observed.problem;
  start_feed(sides[1].feed,
             [&](imeds::StationSeries& out) { return next_model_station(model, out); });
  sides[1].path = &model_path;
  sides[1].problem = &model.problem;
  WaitingStation station;
  WaitingStation partner;
  const auto stop_with = [&result](const std::string& problem) {
    result.failed = true;
    result.error = problem;
  };
  const auto pooling_failed = [&] { stop_with(run.all.problem); };
  // Takes one station from each side per round. With observed A, B and model B, A, the first round
  // holds A and B; in the second, observed B finds the model's B waiting, and model A then finds
  // the observed A. A side that has ended is skipped while the other goes on.
  while (!sides[0].done || !sides[1].done) {
    for (int s = 0; s < 2; ++s) {
      Side& side = sides[s];
      Side& other = sides[1 - s];
      if (side.done) continue;
      switch (next_from_feed(side.feed, station.series)) {
        case imeds::SERIES_STATION:
          // The place in its own file, kept because stations are compared in the order their
          // partners turn up.
          station.order = side.count++;
          // Only the other side's waiting stations are searched, so two stations of one file that
          // share an identifier are not paired with each other.
          switch (take_station(other.waiting, station.series.identifier, partner)) {
            case TAKE_NONE:
              if (!hold_station(side.waiting, std::move(station))) {
                stop_with(side.waiting.problem);
                return;
              }
              break;
            case TAKE_FAILED:
              stop_with(other.waiting.problem);
              return;
            case TAKE_FOUND:
              // The station just read is the observed one only when s is 0; otherwise the partner
              // that was waiting is. No distance is given, as the identifiers matched.
              if (!(s == 0 ? compare_station(run, station, partner.series, std::nullopt)
                           : compare_station(run, partner, station.series, std::nullopt))) {
                pooling_failed();
                return;
              }
              break;
          }
          break;
        case imeds::SERIES_END:
          side.done = true;
          break;
        case imeds::SERIES_FAILED:
          stop_with(failure(*side.path, *side.problem));
          return;
      }
    }
  }

  // Both feeds have reached their end here. Stopping them comes before the readers are used again
  // on this thread.
  stop_feed(sides[0].feed);
  stop_feed(sides[1].feed);
  result.label = observed.header.label;
  // What is left found no partner by identifier. The places are at hand, but the records may be on
  // disk until load_station brings them back.
  std::vector<WaitingStation> rest_observed = leftover_stations(sides[0].waiting);
  std::vector<WaitingStation> rest_model = leftover_stations(sides[1].waiting);
  // Marks rather than removals, since the matches below refer to stations by their index in these
  // lists.
  std::vector<bool> observed_paired(rest_observed.size()), model_paired(rest_model.size());
  if (options.match_within_km) {
    std::vector<StationPlace> observed_places, model_places;
    for (const WaitingStation& held : rest_observed) {
      observed_places.push_back(StationPlace{held.series.latitude, held.series.longitude});
    }
    for (const WaitingStation& held : rest_model) {
      model_places.push_back(StationPlace{held.series.latitude, held.series.longitude});
    }
    for (const DistanceMatch& match :
         match_by_distance(observed_places, model_places, *options.match_within_km)) {
      WaitingStation& observed_station = rest_observed[match.observed];
      WaitingStation& model_station = rest_model[match.model];
      // Records are loaded only for stations that were matched, one pair at a time, so the rest
      // never need to come back into memory.
      if (!load_station(sides[0].waiting, observed_station)) {
        stop_with(sides[0].waiting.problem);
        return;
      }
      if (!load_station(sides[1].waiting, model_station)) {
        stop_with(sides[1].waiting.problem);
        return;
      }
      if (!compare_station(run, observed_station, model_station.series, match.km)) {
        pooling_failed();
        return;
      }
      // Done with: their records go.
      for (WaitingStation* done : {&observed_station, &model_station}) {
        // Swapping with an empty vector gives the memory back, which clear() does not promise;
        // otherwise the records of each matched pair would pile up until the end.
        std::vector<Seconds>().swap(done->series.times);
        std::vector<double>().swap(done->series.values);
      }
      observed_paired[match.observed] = true;
      model_paired[match.model] = true;
    }
  }
  // Without --match-within nothing has been marked, and all the leftovers are listed.
  for (std::size_t i = 0; i < rest_observed.size(); ++i) {
    if (!observed_paired[i]) result.unpaired_observed.push_back(rest_observed[i].series.identifier);
  }
  for (std::size_t i = 0; i < rest_model.size(); ++i) {
    if (!model_paired[i]) result.unpaired_model.push_back(rest_model[i].series.identifier);
  }
  // Stations were added as their partners were found, those paired by distance last. This restores
  // the observed file's order; the order numbers differ from one another, so there are no ties to
  // settle.
  std::sort(result.stations.begin(), result.stations.end(),
            [](const StationResult& a, const StationResult& b) { return a.order < b.order; });
  result.unread_observed = UnreadLines{observed.skipped_lines, observed.first_skipped_line};
  // A NetCDF file has no text lines to skip, so its count stays at 0.
  if (!model.netcdf) {
    result.unread_model = UnreadLines{model.imeds.skipped_lines, model.imeds.first_skipped_line};
  }

  if (!pooled_statistics(run.all, run.all_observed, options.tolerance, result.all)) {
    pooling_failed();
    return;
  }
  if (options.tolerance) {
    // The pooled durations are the longest of any station: runs of 6 and 30 hours give 30. They
    // are set before the verdict is passed on them, and left unset when there are no pairs.
    if (result.all.n > 0) {
      result.all.mdpo = run.longest_positive;
      result.all.mdno = run.longest_negative;
    }
    judge_skill(result.all, options.max_duration);
  }
  if (options.tides.enabled) {
    result.all_tides.emplace();
    // The stations' tides were gathered in run.tides by compare_station, so this has to follow the
    // last of them.
    if (!pooled_tides(run.tides, options, *result.all_tides)) {
      stop_with(run.tides.residuals.problem);
      return;
    }
  }
  // Not marked as failed, so that the reports can still be written with the reason in them.
  if (result.all.n == 0) result.nothing_paired = nothing_paired_reason(run);
}

// Both entry points begin here, so that even a result that fails on opening carries the two names
// and the tolerance.
Comparison named(const std::string& observed, const std::string& model,
                 const CompareOptions& options) {
  Comparison result;
  result.observed = observed;
  result.model = model;
  result.tolerance = options.tolerance;
  return result;
}

}  // namespace

// The observed file is opened first, so when neither can be opened the message is about that one.
Comparison compare_files(const std::string& observed_path, const std::string& model_path,
                         const CompareOptions& options) {
  Comparison result = named(observed_path, model_path, options);
  imeds::SeriesReader observed;
  if (!imeds::open_series_file(observed, observed_path)) {
    result.failed = true;
    result.error = failure(observed_path, observed.problem);
    return result;
  }
  import::ModelSource model;
  if (!import::open_model_source(model, model_path, options.model)) {
    result.failed = true;
    result.error = failure(model_path, model.problem);
    return result;
  }
  compare_sources(result, observed, model, options);
  return result;
}

Comparison compare_streams(const std::string& observed_name, const imeds::ReadSome& observed_bytes,
                           const std::string& model_name, const imeds::ReadSome& model_bytes,
                           const CompareOptions& options) {
  Comparison result = named(observed_name, model_name, options);
  imeds::SeriesReader observed;
  imeds::open_series_bytes(observed, observed_bytes);
  import::ModelSource model;
  imeds::open_series_bytes(model.imeds, model_bytes);
  compare_sources(result, observed, model, options);
  return result;
}

bool read_time_text(const std::string& text, Seconds& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int used = 0;
  // The three tests work together, since %2d also takes a single digit. "2020-1-1T00:00:00ab" has
  // 19 characters and six numbers, but the reading stops after 17, which %n reveals. %n itself is
  // not counted among the six, and time is left unchanged on failure.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6 ||
      used != 19 || !imeds::valid_time(year, month, day, hour, minute, second)) {
    return false;
  }
  time = imeds::seconds_since_1970(year, month, day, hour, minute, second);
  return true;
}

}  // namespace tolvane::compare
