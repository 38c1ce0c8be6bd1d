// The JSON report and the page's data, written a station at a time, are
// byte for byte what their trees make, in their layouts: with no
// comparison, with failed ones left out, with no station, and with texts
// that must be escaped or are not UTF-8.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "compare/html_report.h"
#include "compare/json_report.h"
#include "page/page.h"

namespace tolvane::compare {
namespace {

// Collects what write_json_report puts on a stream, the side under test; from_tree gives the bytes
// it must equal.
std::string streamed(const std::vector<Comparison>& comparisons) {
  std::ostringstream out;
  write_json_report(out, comparisons);
  return out.str();
}

// Dumps the whole tree at once with an indent of one space. Non-ASCII text is kept as it is, and
// the replace handler puts U+FFFD for bytes that are not UTF-8, where the default handler would
// throw. dump ends without a newline, so one is added.
std::string from_tree(const std::vector<Comparison>& comparisons) {
  return comparisons_json(comparisons).dump(1, ' ', false,
                                            nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}

StationResult station(const std::string& identifier, double bias) {
  StationResult s;
  s.identifier = identifier;
  s.model_identifier = identifier + " m";
  s.latitude = 30.5;
  s.longitude = std::numeric_limits<double>::quiet_NaN();  // null
  s.statistics.n = 3;
  s.statistics.bias = bias;
  s.statistics.quantiles_observed = {0.1, 0.2};
  s.monthly.push_back(MonthRow{"2024-09", 3, bias, 0.5});
  s.peak = Peak{1.5, 1727308800, true, 1.75, 1727312400};
  return s;
}

// Puts a line break, quotes and invalid UTF-8 into the comparison's own texts, so escaping is met
// even when the station list is empty.
Comparison comparison(const std::string& observed, std::vector<StationResult> stations) {
  Comparison c;
  c.observed = observed;
  c.model = "m.IMEDS";
  c.tolerance = 0.15;
  c.notes = {"a note", "line\nbreak"};
  c.unpaired_model = {"X \"1\"", "\xff\xfe"};
  c.stations = std::move(stations);
  c.all.n = 6;
  return c;
}

TEST(CompareJsonReport, WrittenAStationAtATimeIsTheTreesDocument) {
  Comparison failed = comparison("failed.IMEDS", {station("F", 1)});
  failed.failed = true;
  // A failed comparison comes first in two cases, so a comma decided by the index in the list
  // would show. The last case also sets an empty station list between full ones; -1e-7 and 1e16
  // are numbers written with exponents.
  const std::vector<std::vector<Comparison>> cases = {
      {},
      {failed},
      {comparison("empty.IMEDS", {})},
      {comparison("o.IMEDS", {station("A", 0.25), station("B\t\"q\"\x01\xc3\xa9\xe2\x82", -1e-7)})},
      {failed, comparison("one.IMEDS", {station("A", 1e16)}), comparison("two.IMEDS", {}),
       comparison("three.IMEDS", {station("C", 0), station("D", 2), station("E", 3)})},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(streamed(cases[i]), from_tree(cases[i]));
  }
  // A literal pins the empty layout, which the comparison with the tree alone would let change on
  // both sides.
  EXPECT_EQ(streamed({}), "{\n \"comparisons\": []\n}\n");
}

TEST(CompareJsonReport, ThePagesDataWrittenAStationAtATimeIsTheTrees) {
  // An identifier holding the closing tag: written raw, it would end the script element early, and
  // the text cut out below would stop short of the tree's.
  StationResult charted = station("</script><b>", 0.5);
  charted.chart.times = {1727308800, 1727309160};
  charted.chart.observed = {0.1, 0.2};
  charted.chart.model = {0.15, std::numeric_limits<double>::quiet_NaN()};
  Comparison failed = comparison("failed.IMEDS", {charted});
  failed.failed = true;
  Comparison labelled = comparison("o.IMEDS", {charted, station("\xe2\x82", 1)});
  labelled.label = "watlev <m>";
  const std::vector<std::vector<Comparison>> cases = {
      {}, {failed}, {comparison("empty.IMEDS", {})}, {labelled, failed, labelled}};
  const std::string open = "<script type=\"application/json\" id=\"chart-data\">";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    std::ostringstream out;
    write_html_report(out, cases[i]);
    const std::string page = out.str();
    const std::size_t from = page.find(open);
    // The test stops here, as npos plus the tag's length would wrap round to a small offset.
    ASSERT_NE(from, std::string::npos);
    const std::size_t start = from + open.size();
    EXPECT_EQ(page.substr(start, page.find("</script>", start) - start),
              page::script_json(detail::chart_data(cases[i])));
  }
}

}  // namespace
}  // namespace tolvane::compare
