// Harmonic constants read instead of analysed: the JSON document the
// program writes, or a CSV of station, name, amplitude, phase.
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tides/astronomy.h"
#include "tides/constituent_table.h"
#include "tides/constituent_terms.h"
#include "tides_run.h"

namespace tolvane::tides_program {
namespace {

// Clears ok on failure and never sets it, so one flag can cover several calls; the 0 returned then
// is no date and must not be used.
double day_of(const nlohmann::json& time, bool& ok) {
  std::int64_t seconds = 0;
  if (!time.is_string() || !read_time_text(time.get<std::string>(), seconds)) {
    ok = false;
    return 0;
  }
  return tides::day_number(seconds);
}

bool constituent_from(const std::string& name, double amplitude, double phase,
                      tides::ConstituentFit& fit, std::string& problem) {
  const auto index = tides::find_constituent(name);
  // Index 0 is refused just like an unknown name, as apply_options does for --constituents.
  if (!index || *index == 0) {
    problem = "no constituent is called " + name;
    return false;
  }
  // Catches the NaN that the JSON reader puts in place of a missing amplitude or phase, and the
  // "nan" and "inf" that strtod accepts in a CSV.
  if (!std::isfinite(amplitude) || !std::isfinite(phase)) {
    problem = name + ": the amplitude and phase must be numbers";
    return false;
  }
  fit.name = name;
  fit.table_index = *index;
  fit.amplitude = amplitude;
  fit.phase = phase;
  return true;
}

// Adds each analysis to out once it is complete, so after a failure out may hold the earlier ones
// and must not be used. Fields of the wrong kind throw nlohmann exceptions, which read_constants
// turns into a problem text.
bool read_json_constants(const nlohmann::json& document, std::vector<FileTides>& out,
                         std::string& problem) {
  if (!document.is_object() || !document.contains("analyses") ||
      !document["analyses"].is_array()) {
    problem = "not a document of analyses";
    return false;
  }
  for (const auto& analysis : document["analyses"]) {
    FileTides file;
    file.path = analysis.value("path", "");
    file.label = analysis.value("label", "");
    for (const auto& s : analysis.value("stations", nlohmann::json::array())) {
      StationTides station;
      station.identifier = s.value("identifier", "");
      station.latitude = s.value("latitude", 0.0);
      station.longitude = s.value("longitude", 0.0);
      tides::TidalAnalysis& a = station.analysis;
      a.latitude = station.latitude;
      a.n = s.value("n", std::size_t{0});
      // A missing mean and a null one are treated alike. The station is kept, so that its note is
      // still reported.
      if (s.value("mean", nlohmann::json()).is_null()) {
        // A station without constants stays one.
        a.status = tides::ANALYSIS_NO_RECORDS;
        a.note = "no constants";
        file.stations.push_back(std::move(station));
        continue;
      }
      bool ok = true;
      const double first = day_of(s.at("first"), ok), last = day_of(s.at("last"), ok);
      if (!ok) {
        problem = station.identifier + ": first and last must be times YYYY-MM-DDTHH:MM:SS";
        return false;
      }
      // The results need no check: day_of has just accepted the same two texts.
      read_time_text(s["first"].get<std::string>(), a.first);
      read_time_text(s["last"].get<std::string>(), a.last);
      a.status = tides::ANALYSIS_DONE;
      // The middle of the record in days: a first of 100 and a last of 130 give 115.
      a.reference_time = (first + last) / 2;
      a.mean = s["mean"].get<double>();
      const auto& trend = s.value("trend", nlohmann::json());
      a.has_trend = !trend.is_null();
      // The document's trend is per year, the analysis keeps it per day: 3.6525 becomes 0.01.
      a.trend_per_day = a.has_trend ? trend.get<double>() / 365.25 : 0.0;
      a.residual_std = s.value("residual_std", nlohmann::json()).is_number()
                           ? s["residual_std"].get<double>()
                           : std::nan("");
      a.explained_variance = s.value("explained_variance", nlohmann::json()).is_number()
                                 ? s["explained_variance"].get<double>()
                                 : std::nan("");
      for (const auto& c : s.value("constituents", nlohmann::json::array())) {
        tides::ConstituentFit fit;
        // A missing, null or non-numeric field becomes NaN. For the amplitude and phase
        // constituent_from then refuses the constituent; for the other fields NaN stays and means
        // unknown.
        const auto number = [&](const char* key) {
          const auto& v = c.value(key, nlohmann::json());
          return v.is_number() ? v.get<double>() : std::nan("");
        };
        if (!constituent_from(c.value("name", ""), number("amplitude"), number("phase"), fit,
                              problem)) {
          problem = station.identifier + ": " + problem;
          return false;
        }
        fit.amplitude_ci = number("amplitude_ci");
        fit.phase_ci = number("phase_ci");
        fit.snr = number("snr");
        fit.frequency = number("frequency");
        // A constituent without an snr is kept; one below 2 is left out.
        fit.predicts = std::isnan(fit.snr) || fit.snr >= 2;
        a.constituents.push_back(std::move(fit));
      }
      file.stations.push_back(std::move(station));
    }
    out.push_back(std::move(file));
  }
  return true;
}

// Splits one line into fields, of which there is at least one even for an empty line. Commas
// inside quotes belong to the field and a doubled quote stands for one: "Pier,
// ""north""",M2,0.5,120 gives four fields, the first being Pier, "north". A carriage return
// outside quotes is dropped, so lines ending in CRLF read like the others.
std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quoted) {
      if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
        fields.back() += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

bool read_csv_constants(std::istream& in, const std::string& path, std::vector<FileTides>& out,
                        std::string& problem) {
  FileTides file;
  file.path = path;
  std::string line;
  std::size_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> fields = csv_fields(line);
    // Blank lines are skipped but counted, so that the messages name the line as an editor shows
    // it.
    if (fields.size() == 1 && fields[0].empty()) continue;
    if (fields.size() != 4) {
      problem = "line " + std::to_string(number) + ": not station,name,amplitude,phase";
      return false;
    }
    char* end = nullptr;
    const double amplitude = std::strtod(fields[2].c_str(), &end);
    // The whole field must be a number: end at the start means nothing was read (an empty field),
    // and a character left over refuses text such as 0.5m.
    const bool amplitude_ok = end != fields[2].c_str() && *end == '\0';
    const double phase = std::strtod(fields[3].c_str(), &end);
    const bool phase_ok = end != fields[3].c_str() && *end == '\0';
    if (!amplitude_ok || !phase_ok) {
      // A first line that does hold numbers is data, so the column names are optional.
      if (number == 1) continue;  // the column names
      problem = "line " + std::to_string(number) + ": the amplitude and phase must be numbers";
      return false;
    }
    // Compared with the latest station alone, so the rows of a station must stand together: rows
    // for A, A, B, A make three stations.
    if (file.stations.empty() || file.stations.back().identifier != fields[0]) {
      StationTides station;
      station.identifier = fields[0];
      station.analysis.status = tides::ANALYSIS_DONE;
      station.analysis.has_trend = false;
      file.stations.push_back(std::move(station));
    }
    tides::ConstituentFit fit;
    if (!constituent_from(fields[1], amplitude, phase, fit, problem)) {
      problem = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
    // A CSV has no such columns. NaN marks them unknown, and every constituent listed takes part
    // in the prediction.
    fit.amplitude_ci = fit.phase_ci = fit.snr = fit.frequency = std::nan("");
    fit.predicts = true;
    file.stations.back().analysis.constituents.push_back(std::move(fit));
  }
  out.push_back(std::move(file));
  return true;
}

}  // namespace

// Tries the plan of the terms a prediction would need and drops the terms themselves. Where it
// fails, the changed status keeps the station out of the predicted tide and its note tells the
// user why. Call it after the latitude and the nodal choice are set, since the plan depends on
// both.
void check_constants(tides::TidalAnalysis& analysis) {
  if (analysis.status != tides::ANALYSIS_DONE) return;
  std::vector<std::size_t> indices;
  for (const tides::ConstituentFit& fit : analysis.constituents) {
    if (fit.predicts) indices.push_back(fit.table_index);
  }
  tides::ConstituentTerms terms;
  std::string problem;
  if (tides::plan_constituent_terms(indices, analysis.latitude, analysis.nodal, terms, problem)) {
    return;
  }
  analysis.status = tides::ANALYSIS_LATITUDE;
  analysis.note = problem + " (give --latitude)";
}

bool read_constants(const std::string& path, std::vector<FileTides>& out, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  // The first character that is not white space picks the format: an opening brace means JSON,
  // anything else CSV. An empty file thus reads as a CSV without stations.
  const std::size_t start = content.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && content[start] == '{') {
    // Without exceptions, a syntax error gives a discarded value; the try below is for valid JSON
    // whose fields have the wrong kind.
    const nlohmann::json document = nlohmann::json::parse(content, nullptr, false);
    if (document.is_discarded()) {
      problem = "not valid JSON";
      return false;
    }
    try {
      return read_json_constants(document, out, problem);
    } catch (const nlohmann::json::exception&) {
      problem = "not a document of analyses: a field of the wrong kind";
      return false;
    }
  }
  std::istringstream lines(content);
  return read_csv_constants(lines, path, out, problem);
}

}  // namespace tolvane::tides_program
