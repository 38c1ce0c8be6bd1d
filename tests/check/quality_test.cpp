// The quality tests with their defaults for a water level (-15 to 15 m,
// spikes over 1 m, fill values, a flat line of 12 records and 2 hours), the
// settings that change them, and the header's findings.
#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

using tolvane::check::FileReport;

// `count` records on a 6-minute step from `first_minute`, all of `value`.
std::string same_values(int count, int first_minute, const std::string& value) {
  // Times count from 2024-09-26 00:00 and carry into hours and days, but not into the next month:
  // minute 7200 would give day 31 of September. The latest minute asked for in these tests is 156,
  // which is 02:36 on the 26th.
  std::string out;
  for (int i = 0; i < count; ++i) {
    const int minute = first_minute + 6 * i;
    out += data_line(2024, 9, 26 + minute / 1440, minute / 60 % 24, minute % 60, 0, value);
  }
  return out;
}

// `body` is what follows HEADER in the checked bytes. `expected` holds the whole finding list as
// "kind@line", in report order, so an extra finding fails a case just as a missing one does.
struct QualityCase {
  const char* name;
  std::string body;
  std::vector<std::string> expected;
};

TEST(CheckQuality, DefaultsForAWaterLevel) {
  // The limits themselves pass, and a value must lie beyond them to be flagged. In the spike case
  // 2.5 is 1.5 from its neighbours' mean of 1 and is flagged, while the later 2.0 is exactly 1
  // away and is not. A flat line needs both its record count and its duration: 21 records span 20
  // steps of 6 minutes, exactly 2 hours, but 20 records span 19 steps, 114 minutes. On a 15-minute
  // step 12 records span 11 steps, 165 minutes, and meet both.
  const std::vector<QualityCase> cases = {
      {"fill values, and a magnitude of 1e30 or more",
       station_line("A") + records(2) + data_line(2024, 9, 26, 0, 12, 0, "-99999.0000") +
           "2024 9 26 0 18 0 -1.797e308\r\n" + data_line(2024, 9, 26, 0, 24, 0, "9999.0000"),
       {"fill-value@7", "fill-value@8", "fill-value@9"}},
      {"outside -15 to 15 m, the edges inside",
       station_line("A") + data_line(2024, 9, 26, 0, 0, 0, "15.0000") +
           data_line(2024, 9, 26, 0, 6, 0, "15.0001") +
           data_line(2024, 9, 26, 0, 12, 0, "14.9000") + station_line("B") +
           data_line(2024, 9, 26, 0, 0, 0, "-15.0000") +
           data_line(2024, 9, 26, 0, 6, 0, "-15.0001"),
       {"out-of-range@6", "out-of-range@10"}},
      {"a spike of 1.5 m; exactly 1 m from the neighbours' mean is none",
       station_line("A") + same_values(1, 0, "1.0000") + same_values(1, 6, "2.5000") +
           same_values(2, 12, "1.0000") + same_values(1, 24, "2.0000") +
           same_values(2, 30, "1.0000"),
       {"spike@6"}},
      {"a fill value is no neighbour of a spike",
       station_line("A") + data_line(2024, 9, 26, 0, 0, 0, "1.0000") +
           data_line(2024, 9, 26, 0, 6, 0, "-99999.0000") +
           data_line(2024, 9, 26, 0, 12, 0, "1.0000"),
       {"fill-value@6"}},
      {"zeros over 21 records and 2 hours: one flat line",
       station_line("A") + records(1) + same_values(21, 6, "0.0000") + records(1, 132),
       {"flat-line@6"}},
      {"zeros over 20 records: 1 h 54 min is too short",
       station_line("A") + records(1) + same_values(20, 6, "0.0000") + records(1, 126),
       {}},
      {"12 records over 2 h 45 min on a 15-minute step",
       station_line("A") + data_line(2024, 9, 26, 0, 0, 0, "0.5000") +
           [] {
             std::string out;
             for (int i = 0; i < 12; ++i) {
               // The 30 seconds put the first of the twelve records after the 0.5000 record at
               // 00:00:00, so no two records share a time.
               out += data_line(2024, 9, 26, (15 * i) / 60, (15 * i) % 60, 30, "0.2500");
             }
             return out;
           }(),
       {"flat-line@6"}},
  };
  for (const QualityCase& c : cases) {
    const FileReport report = check_bytes(HEADER + c.body);
    // A failed report ends the whole test here with its error, before its findings are compared. A
    // wrong finding list below only marks its own case, and the remaining cases still run.
    ASSERT_FALSE(report.failed) << c.name << ": " << report.error;
    EXPECT_EQ(finding_list(report), c.expected) << c.name;
  }
}

// A dropout written as an exact zero between values far from zero, on
// either side of zero; a zero near its neighbours, or a small value, is a
// spike at most.
TEST(CheckQuality, SuspectZeros) {
  const auto three = [](const char* a, const char* b, const char* c) {
    return station_line("A") + same_values(1, 0, a) + same_values(1, 6, b) +
           same_values(1, 12, c);
  };
  // A zero is suspect when both neighbours are more than 1 from zero, and it is then not reported
  // as a spike as well: between 1.8 and 1.9 the mean is 1.85, far enough for a spike, yet one
  // finding is expected. Between -1.5 and 1.5 the mean is 0, so the spike test alone would miss
  // the dropout. With 0.9 and 2.5 one neighbour is too near zero, and the mean of 1.7 leaves a
  // plain spike.
  const std::vector<QualityCase> cases = {
      {"between two high waters", three("1.8000", "0.0000", "1.9000"), {"suspect-zero@6"}},
      {"between values on either side of zero: no spike, yet a dropout",
       three("-1.5000", "0", "1.5000"), {"suspect-zero@6"}},
      {"a negative zero is a zero", three("2.0000", "-0.0000", "2.0000"), {"suspect-zero@6"}},
      {"a small value, not zero: a spike", three("1.8000", "0.0001", "1.9000"), {"spike@6"}},
      {"one neighbour within the threshold: a spike", three("0.9000", "0.0000", "2.5000"),
       {"spike@6"}},
      {"exactly the threshold away is not farther", three("1.0000", "0.0000", "3.0000"),
       {"spike@6"}},
      {"zeros between small values", three("0.2000", "0.0000", "0.3000"), {}},
  };
  for (const QualityCase& c : cases) {
    const FileReport report = check_bytes(HEADER + c.body);
    ASSERT_FALSE(report.failed) << c.name << ": " << report.error;
    EXPECT_EQ(finding_list(report), c.expected) << c.name;
  }
  // The neighbours' mean is -0.05, so this zero is no spike either. The text quotes the zero as
  // written in the file, but gives the neighbours as numbers, 1.8 rather than 1.8000.
  const FileReport report = check_bytes(HEADER + three("1.8000", "0.0000", "-1.9000"));
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].text,
            "value '0.0000' between 1.8 and -1.9, both farther from 0 than 1");
  // The two counters are separate: a suspect zero adds nothing to the station's spikes.
  EXPECT_EQ(report.stations[0].suspect_zeros, 1u);
  EXPECT_EQ(report.stations[0].spikes, 0u);
}

// Fill values are counted and left out of the station's range; texts quote
// values as written.
TEST(CheckQuality, CountsAndTexts) {
  const FileReport report = check_bytes(
      HEADER + station_line("A") + records(2) + data_line(2024, 9, 26, 0, 12, 0, "-99999.0000") +
          records(1, 18) + same_values(21, 24, "0.0000") + same_values(1, 150, "16.0000") +
          same_values(1, 156, "0.0000"),
      0, true);
  ASSERT_EQ(report.stations.size(), 1u);
  const tolvane::check::StationSummary& s = report.stations[0];
  EXPECT_EQ(s.fill_values, 1u);
  EXPECT_EQ(s.flat_lines, 1u);
  EXPECT_EQ(s.out_of_range, 1u);
  EXPECT_EQ(s.spikes, 2u);  // 16 m between zeros, and the zero before it
  // The fill value of -99999 would be the minimum if it counted. The 16, though outside the
  // allowed range, is still the maximum: being out of range does not remove a value from the
  // station's figures.
  EXPECT_EQ(s.min, 0.0);
  EXPECT_EQ(s.max, 16.0);
  EXPECT_EQ(s.chart.left_out, 1u);
  std::vector<std::string> texts;
  for (const tolvane::check::Finding& finding : report.findings) texts.push_back(finding.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "value '-99999.0000', a fill value",
                       "value '0.0000' in 21 records in a row, over 2 h",
                       "value '0.0000' is 8 from its neighbours' mean 8 (more than 1)",
                       "value '16.0000' outside -15 to 15",
                       "value '16.0000' is 16 from its neighbours' mean 0 (more than 1)",
                   }));
  EXPECT_EQ(finding_list(report),
            (std::vector<std::string>{"fill-value@7", "flat-line@9", "spike@29", "out-of-range@30",
                                      "spike@30"}));
}

// Texts of every length are quoted whole, as written: the 32 bytes a text
// is kept in at each line, and longer ones.
TEST(CheckQuality, LongValueTextsAreQuotedWhole) {
  // The lengths lie on both sides of the limit: 2 + 30 characters make exactly 32, 2 + 33 make 35,
  // and 3 + 30 make 33, one more than fits.
  const std::string zeros_32 = "0." + std::string(30, '0');
  const std::string zeros_35 = "0." + std::string(33, '0');
  const std::string sixteen_33 = "16." + std::string(30, '0');
  // Hours are not carried into days here, so `minute` must stay below 1440. The value goes in as
  // given, whatever its length.
  const auto words = [](int minute, const std::string& value) {
    return "2024 9 26 " + std::to_string(minute / 60) + " " + std::to_string(minute % 60) + " 0 " +
           value + "\r\n";
  };
  // Station A's run of zeros is ended by a different value, station B's by the next station line,
  // and both must be reported. Station C has a short text next to a long one: its second zero is
  // judged against the 16 that follows, so the two texts must not be mixed up.
  std::string body = station_line("A");
  for (int i = 0; i < 21; ++i) body += words(6 * i, zeros_32);
  body += words(126, "1.0") + station_line("B");
  for (int i = 0; i < 21; ++i) body += words(6 * i, zeros_35);
  body += station_line("C") + words(0, "0.0") + words(6, "0.0") + words(12, sixteen_33) +
          words(18, "0.0");
  const FileReport report = check_bytes(HEADER + body);
  ASSERT_FALSE(report.failed) << report.error;
  std::vector<std::string> texts;
  for (const tolvane::check::Finding& finding : report.findings) texts.push_back(finding.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "value '" + zeros_32 + "' in 21 records in a row, over 2 h",
                       "value '" + zeros_35 + "' in 21 records in a row, over 2 h",
                       "value '0.0' is 8 from its neighbours' mean 8 (more than 1)",
                       "value '" + sixteen_33 + "' outside -15 to 15",
                       "value '" + sixteen_33 + "' is 16 from its neighbours' mean 0 (more than 1)",
                   }));
}

TEST(CheckQuality, SettingsInJson) {
  // Reading starts from the defaults and changes `config` in place, so what the JSON leaves alone
  // keeps its default.
  tolvane::check::QualityConfig config = tolvane::check::default_quality_config();
  std::string problem;
  ASSERT_TRUE(tolvane::check::read_quality_json(
      R"({"watlev": {"range": [-1, 1], "spike": null, "fill_values": [-999],
                     "flat_line": {"records": 3, "hours": 0.5}},
          "*": {"range": [0, 5]}})",
      config, problem))
      << problem;
  // The label is given as a header would write it, with a leading blank and a unit, and must still
  // find the entry "watlev".
  const tolvane::check::QualitySettings& watlev =
      tolvane::check::quality_settings_for(config, " watlev (m)");
  // An empty range must stop the test here, since the next line reads through it.
  ASSERT_TRUE(watlev.range.has_value());
  EXPECT_EQ(watlev.range->low, -1.0);
  // A null in the JSON switches the test off instead of leaving its default.
  EXPECT_FALSE(watlev.spike.has_value());
  EXPECT_EQ(watlev.fills.values, std::vector<double>{-999});
  EXPECT_EQ(watlev.flat_line.records, 3u);
  // The JSON gives hours and the settings hold seconds: 0.5 * 3600 = 1800.
  EXPECT_EQ(watlev.flat_line.seconds, 1800);
  // The "*" entry does not reach a variable that has settings of its own: hs keeps its upper limit
  // of 30, while salinity takes the 5 from "*".
  EXPECT_EQ(tolvane::check::quality_settings_for(config, "hs (m)").range->high, 30.0);
  EXPECT_EQ(tolvane::check::quality_settings_for(config, "salinity (psu)").range->high, 5.0);

  const std::vector<std::pair<std::string, std::string>> bad = {
      {"[1, 2]", "not a JSON object of settings per variable"},
      {R"({"hs": {"range": [3, 1]}})",
       "\"hs\": \"range\" must be [low, high] with low <= high, or null"},
      {R"({"hs": {"spike": -1}})", "\"hs\": \"spike\" must be a positive number, or null"},
      {R"({"hs": {"ceiling": 2}})",
       "\"hs\": unknown setting \"ceiling\" (known: range, spike, fill_values, flat_line)"},
  };
  // `problem` is compared whole after every refusal, so a message left over from the text before
  // would show up as a mismatch.
  for (const auto& [text, message] : bad) {
    EXPECT_FALSE(tolvane::check::read_quality_json(text, config, problem)) << text;
    EXPECT_EQ(problem, message) << text;
  }
}

// A header another writer wrote: what readers skip is noted, the time zone
// judged; datums are compared across the files checked together.
TEST(CheckQuality, HeaderFindings) {
  // The first line opens with a UTF-8 byte order mark and is noted twice, the second line once.
  // With the time zone that makes four findings, a count the checks across files below build on.
  const FileReport report = check_bytes(
      "\xEF\xBB\xBFIMEDS generic format - Water Level\nyear month day hour min sec wl (m)\n"
      "NOAA CST MLLW\n8720030 30.67 -81.47\n2024 9 26 0 0 0 0.5\n",
      0, false, without_value_tests());
  ASSERT_FALSE(report.failed) << report.error;
  EXPECT_EQ(finding_list(report),
            (std::vector<std::string>{"header-unusual@1", "header-unusual@1", "header-unusual@2",
                                      "time-zone-not-utc@3"}));
  EXPECT_EQ(report.site, "NOAA");
  EXPECT_EQ(report.time_zone, "CST");
  EXPECT_EQ(report.datum, "MLLW");

  // `report` is copied into the vector, so the finding added to the copy does not reach the
  // original, which is used again for the tie. Two files name NAVD88 and one MLLW: only the odd
  // one out is flagged, and its new finding follows the four it already had, at index 4.
  std::vector<FileReport> reports = {check_bytes(HEADER + station_line("A") + records(2)),
                                     check_bytes(HEADER + station_line("A") + records(2)), report};
  tolvane::check::check_across_files(reports, tolvane::check::CheckOptions{});
  EXPECT_EQ(finding_list(reports[0]), std::vector<std::string>{});
  ASSERT_EQ(finding_list(reports[2]).size(), 5u);
  EXPECT_EQ(finding_list(reports[2])[4], "datum-differs@3");
  EXPECT_EQ(reports[2].findings[4].text, "datum 'MLLW' where the other files have 'NAVD88'");

  // A tie: no datum is the check's, so every file is flagged with every
  // datum and the files naming it.
  std::vector<FileReport> tied = {check_bytes(HEADER + station_line("A") + records(2)), report,
                                  check_bytes(HEADER + station_line("A") + records(2)), report};
  const char* paths[] = {"a.IMEDS", "b.IMEDS", "c.IMEDS", "d.IMEDS"};
  // The tie's texts name files by path, so the four reports need distinct paths before they are
  // compared.
  for (std::size_t i = 0; i < tied.size(); ++i) tied[i].path = paths[i];
  tolvane::check::check_across_files(tied, tolvane::check::CheckOptions{});
  const std::string split = " where no datum is that of most files: 'NAVD88' in a.IMEDS, c.IMEDS; "
                            "'MLLW' in b.IMEDS, d.IMEDS";
  const std::string expected[] = {"datum 'NAVD88'" + split, "datum 'MLLW'" + split,
                                  "datum 'NAVD88'" + split, "datum 'MLLW'" + split};
  for (std::size_t i = 0; i < tied.size(); ++i) {
    ASSERT_FALSE(tied[i].findings.empty()) << paths[i];
    // The copies of `report` bring four header findings with them and the other two files none, so
    // the datum finding is looked up from the end.
    const auto& last = tied[i].findings.back();
    EXPECT_EQ(last.kind, tolvane::check::FINDING_DATUM_DIFFERS) << paths[i];
    EXPECT_EQ(last.text, expected[i]) << paths[i];
  }
}

}  // namespace
}  // namespace tolvane::check_test
