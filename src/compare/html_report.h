// The page: one self-contained HTML file that opens offline, with per
// comparison the summary table, a map of the stations, a Taylor diagram and
// per station four charts. Texts from the files are escaped where they land.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

void write_html_report(std::ostream& out, const std::vector<Comparison>& comparisons);

namespace detail {

// The summary table's head and one row of it: a station's (numbered) or
// all stations' statistics and skill criteria, of the series or the
// residuals.
inline constexpr const char* STATISTICS_HEAD =
    "<tr><th>#</th><th class=\"text\">station</th><th>n</th><th>bias</th><th>rmse</th>"
    "<th>crmse</th><th>r</th><th>si</th><th>d</th><th>cf %</th><th>pof %</th><th>nof %</th>"
    "<th>mdpo h</th><th>mdno h</th><th>pass</th></tr>\n";
void write_statistics_row(std::ostream& out, const std::string& number, const std::string& name,
                          const Statistics& s);

// The charts' data of every station, as the page carries it (written there
// a station at a time), and of one station.
nlohmann::ordered_json chart_data(const std::vector<Comparison>& comparisons);
nlohmann::ordered_json station_chart_data(const Comparison& c, const StationResult& s);

}  // namespace detail

}  // namespace tolvane::compare
