// One small file per kind of finding, with the lines each is reported at, and
// the files that must give none.
#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

using tolvane::check::FileReport;

struct FindingCase {
  const char* name;
  std::string body;  // what follows the three header lines (line 4 on)
  // Written as kind@line, in the order of the report. A line with two faults appears twice, as
  // with fields-touch@5 and invalid-date@5.
  std::vector<std::string> expected;
};

const std::vector<FindingCase> FINDING_CASES = {
    {"identifier with a blank", station_line("SAV 02") + records(2), {"identifier-blank@4"}},
    {"identifier of blanks only", station_line("") + records(2), {"identifier-empty@4"}},
    {"value touching the second",
     station_line("A") + records(1) + data_line(2024, 9, 26, 0, 6, 0, "123456789.0000"),
     {"fields-touch@6"}},
    {"negative value touching a non-zero second",
     station_line("A") + data_line(2024, 9, 26, 0, 0, 30, "-12345678.0000"),
     {"fields-touch@5"}},
    {"negative value after a zero second: one word for the readers all the same",
     station_line("A") + data_line(2024, 9, 26, 0, 0, 0, "-12345678.0000"),
     {"fields-touch@5"}},
    {"six-digit second touching the minute (and no such second)",
     station_line("A") + data_line(2024, 9, 26, 0, 0, 100000, "1.0000"),
     {"fields-touch@5", "invalid-date@5"}},
    {"value of 14 asterisks",
     station_line("A") + records(1) + data_line(2024, 9, 26, 0, 6, 0, "**************"),
     {"asterisks@6"}},
    {"year of six asterisks",
     station_line("A") + "******     9    26     0     0     0        1.0000\r\n",
     {"asterisks@5"}},
    {"infinities",
     station_line("A") + data_line(2024, 9, 26, 0, 0, 0, "+Infinity") +
         data_line(2024, 9, 26, 0, 6, 0, "-Infinity"),
     {"infinity@5", "infinity@6"}},
    {"NaN", station_line("A") + records(2) + data_line(2024, 9, 26, 0, 12, 0, "NaN"), {"nan@7"}},
    {"time going back and repeating",
     station_line("A") + records(3) + data_line(2024, 9, 26, 0, 6, 0, "1.0000") +
         data_line(2024, 9, 26, 0, 6, 0, "1.0000") + data_line(2024, 9, 26, 0, 12, 0, "1.0000"),
     {"time-not-increasing@8", "time-not-increasing@9"}},
    {"records newest first: one finding at the first",
     station_line("A") + data_line(2024, 9, 26, 0, 12, 0, "1.0000") +
         data_line(2024, 9, 26, 0, 6, 0, "1.0000") + data_line(2024, 9, 26, 0, 0, 0, "1.0000") +
         station_line("B") + data_line(2024, 9, 26, 0, 6, 0, "1.0000") +
         data_line(2024, 9, 26, 0, 0, 0, "1.0000"),
     {"time-reversed@5", "time-reversed@9"}},
    {"newest first, then a step forward: occasional steps back",
     station_line("A") + data_line(2024, 9, 26, 0, 12, 0, "1.0000") +
         data_line(2024, 9, 26, 0, 6, 0, "1.0000") + data_line(2024, 9, 26, 0, 0, 0, "1.0000") +
         data_line(2024, 9, 26, 0, 18, 0, "1.0000"),
     {"time-not-increasing@6", "time-not-increasing@7"}},
    {"newest first with a time repeated",
     station_line("A") + data_line(2024, 9, 26, 0, 12, 0, "1.0000") +
         data_line(2024, 9, 26, 0, 6, 0, "1.0000") + data_line(2024, 9, 26, 0, 6, 0, "1.0000"),
     {"time-not-increasing@6", "time-not-increasing@7"}},
    {"gap of 30 minutes in a 6-minute series",
     station_line("A") + records(4) + records(3, 48),
     {"gap@9"}},
    {"step of exactly 1.5 times the usual is no gap",
     station_line("A") + records(4) + records(2, 27),
     {}},
    {"no 29 February in 2023, hour 24, minute 60",
     station_line("A") + data_line(2023, 2, 28, 0, 0, 0, "1.0000") +
         data_line(2023, 2, 29, 0, 0, 0, "1.0000") + data_line(2024, 2, 29, 0, 0, 0, "1.0000") +
         data_line(2024, 2, 29, 24, 0, 0, "1.0000") + data_line(2024, 2, 29, 23, 60, 0, "1.0000"),
     {"invalid-date@6", "invalid-date@8", "invalid-date@9"}},
    {"empty stations: before another one, and last",
     station_line("A") + station_line("B") + records(2) + station_line("C"),
     {"empty-station@4", "empty-station-last@8"}},
    {"unreadable lines",
     station_line("A") + records(1) + "this is no IMEDS line\r\n" + "\r\n" + records(1, 6),
     {"unreadable-line@6", "unreadable-line@7"}},
    {"data line before any station",
     records(1) + station_line("A") + records(1),
     {"unreadable-line@4"}},
    {"a cut data line right after data lines reads as a station of three integers",
     station_line("A") + records(2) + "2020 01 01\r\n" + records(1, 12),
     {"suspect-station@7"}},
    {"data lines of 6 and 8 fields, a fractional second: never stations",
     station_line("A") + records(2) + "2015 07 01 00 06 1.5\r\n" +
         "2015 07 01 00 06 00 1.5 2.5\r\n" + "2015 07 01 00 06 30.5 1.5\r\n",
     {"unreadable-line@7", "unreadable-line@8", "unreadable-line@9"}},
    {"a control byte in an identifier; the file is still read",
     station_line("A\x1b") + records(1),
     {"control-byte@4"}},
    {"tabs in a station line and a data line",
     "A\t30.0\t-81.0\r\n" + records(1) + "2024\t9\t26\t0\t6\t0\t1.5\r\n",
     {"tab-separator@4", "tab-separator@6"}},
    {"an identifier used twice",
     station_line("A") + records(1) + station_line("A") + records(1, 6),
     {"identifier-repeated@6"}},
    {"a leading blank beyond the writer's indent",
     station_line(" A") + records(1),
     {"identifier-blank@4"}},
    {"coordinates NaN and infinite",
     " A   NaN   -81.0\r\n B +Infinity -Infinity\r\n" + records(1),
     {"coordinate-not-finite@4", "empty-station@4", "coordinate-not-finite@5",
      "coordinate-not-finite@5"}},
    {"years pandas cannot hold",
     station_line("A") + data_line(1600, 1, 1, 0, 0, 0, "1.0000") +
         data_line(2263, 1, 1, 0, 0, 0, "1.0000"),
     {"year-beyond-pandas@5", "year-beyond-pandas@6"}},
    {"after a step back the next step counts from the latest time",
     station_line("A") + records(3) + data_line(2024, 9, 26, 0, 0, 0, "1.0000") +
         data_line(2024, 9, 26, 0, 18, 0, "1.0000"),
     {"time-not-increasing@8"}},
    {"a run of blank lines is one finding",
     station_line("A") + records(1) + "\r\n \r\n\r\n" + records(1, 6) + "\r\n",
     {"unreadable-line@6", "unreadable-line@10"}},
    {"clean: two stations, the widest values that leave a blank",
     station_line("A") + records(3) + station_line("B") +
         data_line(2024, 9, 26, 0, 0, 0, "-9999999.9999") +
         data_line(2024, 9, 26, 0, 6, 0, "99999999.9999") +
         data_line(2024, 9, 26, 0, 12, 0, "-0.0000"),
     {}},
};

TEST(CheckFindings, EachKindAtItsLine) {
  for (const FindingCase& c : FINDING_CASES) {
    const FileReport report = check_bytes(HEADER + c.body, 0, false, without_value_tests());
    // A file that could not be read ends the whole test here, so later cases do not run; a wrong
    // list of findings below lets the loop go on.
    ASSERT_FALSE(report.failed) << c.name << ": " << report.error;
    // The lists must match exactly, so an extra finding or another order fails a case just as a
    // missing one does.
    EXPECT_EQ(finding_list(report), c.expected) << c.name;
  }
}

// The finding carries the station it belongs to and says what was seen.
TEST(CheckFindings, TextAndStation) {
  const FileReport report =
      check_bytes(HEADER + station_line("SAV 02") + records(1) + station_line("B") + records(1) +
                      data_line(2024, 9, 26, 0, 6, 0, "123456789.0000") +
                      data_line(2024, 9, 26, 2, 0, 0, "1.0000"),
                  0, false, without_value_tests());
  // The tests below index the findings, so a wrong number of them has to stop the test first.
  ASSERT_EQ(report.findings.size(), 3u);
  EXPECT_EQ(report.findings[0].station, "SAV 02");
  EXPECT_EQ(report.findings[0].text, "identifier 'SAV 02' holds a blank");
  EXPECT_EQ(report.findings[1].station, "B");
  // The value is 14 characters wide and leaves no blank after the second 0, so the two join into
  // 0123456789.0000 and seven fields become six words.
  EXPECT_EQ(report.findings[1].text,
            "no blank between the second and the value: split on blanks the line has 6 words, "
            "one of them '0123456789.0000'");
  EXPECT_EQ(report.findings[2].kind, tolvane::check::FINDING_GAP);
  // From 00:06 to 02:00 is 114 minutes, hence 1 h 54 min. The record before the gap still gives
  // its time although its value touches the second.
  EXPECT_EQ(report.findings[2].text,
            "no record for 1 h 54 min after 2024-09-26T00:06:00 (usual step 6 min)");
}

// Another writer's layout (single blanks, LF line ends, other widths) is read
// by words and gives no finding for its layout but a tab; what readers
// misread still counts.
TEST(CheckFindings, OtherWritersLayout) {
  const std::string header =
      "% IMEDS generic format - Water Level\n% year month day hour min sec watlev\n"
      "NOAA GMT MSL\n";
  const FileReport clean = check_bytes(header +
                                           "8720030 30.67 -81.47\n"
                                           "2024 9 26 0 0 0 1.1\n"
                                           "2024\t9\t26\t0\t6\t0\t123456789.123\n"
                                           "2024 9 26 0 12 0 -1e3\n",
                                       0, false, without_value_tests());
  ASSERT_FALSE(clean.failed) << clean.error;
  EXPECT_EQ(finding_list(clean), std::vector<std::string>{"tab-separator@6"});
  ASSERT_EQ(clean.stations.size(), 1u);
  EXPECT_EQ(clean.stations[0].records, 3u);
  // The smallest value is written -1e3, so this also shows that exponents are read.
  EXPECT_EQ(clean.stations[0].min, -1000.0);
  EXPECT_EQ(clean.stations[0].max, 123456789.123);

  // Both records have the time 00:00:00: an equal time counts as not increasing, and the record
  // with the infinite value still sets the time that the next one is compared with.
  const FileReport misread = check_bytes(header +
                                         "Fernandina Beach 30.67 -81.47\n"
                                         "2024 9 26 0 0 0 inf\n"
                                         "2024 9 26 0 0 0 1.1\n");
  EXPECT_EQ(finding_list(misread), (std::vector<std::string>{"identifier-blank@4", "infinity@5",
                                                             "time-not-increasing@6"}));
  // The last two words of the line are the coordinates, and what stands before them is the
  // identifier, blank included.
  EXPECT_EQ(misread.stations[0].identifier, "Fernandina Beach");
}

// A station newest first is one finding however long, its steps back
// counted only as that; steps back held and then released are all counted.
TEST(CheckFindings, TimeReversedStations) {
  std::string reversed = station_line("A");
  // Minutes count down from 2999 to 0. For m = 2999 the day is 26 + 2 = 28, the hour 49 % 24 = 1
  // and the minute 59, which is the first time in the text expected below; m = 0 gives the last.
  for (int m = 2999; m >= 0; --m) {
    reversed += data_line(2024, 9, 26 + m / 1440, m / 60 % 24, m % 60, 0, "1.0000");
  }
  const FileReport report = check_bytes(HEADER + reversed, 0, false, without_value_tests());
  ASSERT_FALSE(report.failed) << report.error;
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].text,
            "every time goes back: 3000 records from 2024-09-28T01:59:00 back to "
            "2024-09-26T00:00:00");
  EXPECT_EQ(report.finding_counts[tolvane::check::FINDING_TIME_REVERSED], 1u);
  // The steps back must not be counted a second time under the other kind.
  EXPECT_EQ(report.finding_counts[tolvane::check::FINDING_TIME_NOT_INCREASING], 0u);

  // The same, then one step forward: 2999 steps back, the first 1000 kept.
  const FileReport broken = check_bytes(
      HEADER + reversed + data_line(2024, 9, 28, 2, 0, 0, "1.0000"), 0, false,
      without_value_tests());
  EXPECT_EQ(broken.finding_counts[tolvane::check::FINDING_TIME_REVERSED], 0u);
  // 3000 records have 2999 steps between them, and the forward step at the end means that all of
  // them have to be counted one by one after all.
  EXPECT_EQ(broken.finding_counts[tolvane::check::FINDING_TIME_NOT_INCREASING], 2999u);
  // One run, past the findings kept too.
  EXPECT_EQ(broken.run_counts[tolvane::check::FINDING_TIME_NOT_INCREASING], 1u);
  // Exactly 1000 also shows that the last record adds no gap: 02:00 is one minute after the latest
  // time, 01:59, though two days after the record just before it.
  ASSERT_EQ(broken.findings.size(), 1000u);
  EXPECT_EQ(broken.findings[0].line, 6u);
  EXPECT_EQ(broken.findings[0].text, "2024-09-28T01:58:00 after 2024-09-28T01:59:00");
}

// What was seen is said in the finding, values quoted as written.
TEST(CheckFindings, TextsOfTheNewKinds) {
  const FileReport report = check_bytes(HEADER + station_line("A") + records(2) + "2020 01 01\r\n" +
                                            "2015 07 01 00 06 1.5\r\n" + station_line(" B") +
                                            data_line(1600, 1, 1, 0, 0, 0, "NaN") + "\r\n\r\n",
                                        0, false, without_value_tests());
  std::vector<std::string> texts;
  // Gathering the texts first lets one comparison check their wording, number and order.
  for (const tolvane::check::Finding& finding : report.findings) texts.push_back(finding.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "station line '2020 01 01' of three whole numbers after data lines: a "
                       "data line cut short reads the same",
                       "station '2020' has no records",
                       "6 fields, a data line needs 7: '2015 07 01 00 06 1.5'",
                       "identifier ' B' begins with a blank",
                       "year 1600",
                       "value 'NaN'",
                       "2 blank lines in a row",
                   }));
}

// Only the first findings of a kind are kept; the counts stay exact.
TEST(CheckFindings, KeptFindingsAreBoundedCountsAreNot) {
  std::string body = station_line("A");
  // All 1500 records share one time, so each is a NaN and each but the first is also a time that
  // does not increase.
  for (int i = 0; i < 1500; ++i) body += data_line(2024, 9, 26, 0, 0, 0, "NaN");
  const FileReport report = check_bytes(HEADER + body, 0, false, without_value_tests());
  EXPECT_EQ(report.finding_counts[tolvane::check::FINDING_NAN], 1500u);
  EXPECT_EQ(report.finding_counts[tolvane::check::FINDING_TIME_NOT_INCREASING], 1499u);
  // The limit of 1000 holds for each kind, not for the file: 1000 of the 1500 NaN findings and
  // 1000 of the 1499 time findings are kept.
  EXPECT_EQ(report.findings.size(), 2000u);
  // The station's own total is not cut at the limit either.
  EXPECT_EQ(report.stations[0].nan, 1500u);
}

}  // namespace
}  // namespace tolvane::check_test
