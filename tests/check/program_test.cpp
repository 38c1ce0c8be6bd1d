// The built tolvane-check on the converter's own files and on bad input: its
// report, its messages and its exit status.
#include <nlohmann/json.hpp>

#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

// The order matters: the JSON test compares files[0], files[1] and files[2] with these entries in
// turn. It is also why later tests read index 0 as hs, 1 as tp and 2 as watlev.
const std::vector<std::string> OUTPUT_FILES = {
    "hs_NDTolvane_NAVD88.IMEDS", "tp_NDTolvane_NAVD88.IMEDS", "watlev_NDTolvane_NAVD88.IMEDS"};

// The bundled example has exactly these findings, in each of its three
// files: two identifiers with a blank and an empty station at the end.
TEST(CheckProgram, BundledExample) {
  TempDir dir;
  // This leaves the example's station list, its data and the three converted files in the
  // directory. The check below gets no arguments, so it has to find those files by the converter's
  // own names in its working directory.
  convert_example(dir);
  const ProgramRun run = run_bounded(check_binary(), {}, dir.path.string());
  // Status 1 means the check ran and has findings, while 0 means none and 2 means something could
  // not be read, written or understood. The error text is streamed so that a failed expectation
  // shows why the program stopped.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string expected_findings =
      "9 findings in 3 files\n"
      "\n"
      "identifier-blank (6): readers split the station line on blanks: the name stops at the "
      "blank (a leading blank is dropped) and the coordinates come from the wrong words, or "
      "the read stops\n"
      "  hs_NDTolvane_NAVD88.IMEDS:245 [SAV 02] identifier 'SAV 02' holds a blank\n"
      "  hs_NDTolvane_NAVD88.IMEDS:486 [SAV 03] identifier 'SAV 03' holds a blank\n"
      "  tp_NDTolvane_NAVD88.IMEDS:245 [SAV 02] identifier 'SAV 02' holds a blank\n"
      "  tp_NDTolvane_NAVD88.IMEDS:486 [SAV 03] identifier 'SAV 03' holds a blank\n"
      "  watlev_NDTolvane_NAVD88.IMEDS:245 [SAV 02] identifier 'SAV 02' holds a blank\n"
      "  ... and 1 more\n"
      "\n"
      "empty-station-last (3): a station without records at the end of a file is left without "
      "data fields by one reader\n"
      "  hs_NDTolvane_NAVD88.IMEDS:607 [CHS04] station 'CHS04' has no records and ends the file\n"
      "  tp_NDTolvane_NAVD88.IMEDS:607 [CHS04] station 'CHS04' has no records and ends the file\n"
      "  watlev_NDTolvane_NAVD88.IMEDS:607 [CHS04] station 'CHS04' has no records and ends the "
      "file\n";
  // The subtraction below is unsigned. With a report shorter than the expected text it would wrap
  // to a huge offset and substr would throw, so the test must stop here first.
  ASSERT_GE(run.out.size(), expected_findings.size());
  // The findings are compared as the exact end of the report, which also shows that nothing is
  // printed after them.
  EXPECT_EQ(run.out.substr(run.out.size() - expected_findings.size()), expected_findings);
  // The 600 data lines are 240 + 240 + 120 + 0 over the four stations. JAX01's last time is 239
  // steps of 6 minutes after midnight, 1434 minutes, or 23:54.
  const std::string hs_table =
      "hs_NDTolvane_NAVD88.IMEDS  IMEDS generic format - Significant Wave Height  "
      "(4 stations, 600 data lines)\n"
      "  site ND_Tolvane  time zone UTC  datum NAVD88\n"
      "  station  latitude  longitude  records                first                 last   "
      "step  gaps     min     max  NaN  inf  ***\n"
      "  JAX01     30.3986   -81.3997      240  2024-09-26T00:00:00  2024-09-26T23:54:00  "
      "6 min     0  0.7200  1.4600    0    0    0\n";
  // The start of the report is compared character by character, so the column widths and the
  // padding are part of what is tested.
  EXPECT_EQ(run.out.substr(0, hs_table.size()), hs_table);
  // Escape and an opening bracket begin a terminal colour sequence. Captured output must hold
  // none, or scripts reading the report would find stray bytes in it.
  EXPECT_EQ(run.out.find("\x1b["), std::string::npos) << "colour on a file";
}

// The same example in machine form: raw values instead of table text, such as a step of 360
// seconds where the table says "6 min", and null where a station has nothing to report.
TEST(CheckProgram, BundledExampleJson) {
  TempDir dir;
  convert_example(dir);
  const ProgramRun run = run_bounded(check_binary(), {"--json"}, dir.path.string());
  EXPECT_EQ(run.status, 1) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  // The sizes are asserted, not just expected, because the document is const: indexing a const
  // nlohmann array past its end is undefined behaviour, so a short array has to end the test
  // before the loop.
  ASSERT_EQ(doc["files"].size(), 3u);
  for (std::size_t f = 0; f < 3; ++f) {
    const nlohmann::json& file = doc["files"][f];
    EXPECT_EQ(file["path"], OUTPUT_FILES[f]);
    ASSERT_EQ(file["stations"].size(), 4u);
    const nlohmann::json& jax = file["stations"][0];
    EXPECT_EQ(jax["identifier"], "JAX01");
    // The literal and the parsed JSON number both round to the nearest double, so exact equality
    // holds as long as the program writes the coordinate without losing digits.
    EXPECT_EQ(jax["latitude"], 30.3986);
    EXPECT_EQ(jax["longitude"], -81.3997);
    EXPECT_EQ(jax["records"], 240);
    EXPECT_EQ(jax["first"], "2024-09-26T00:00:00");
    EXPECT_EQ(jax["last"], "2024-09-26T23:54:00");
    EXPECT_EQ(jax["step_seconds"], 360);
    EXPECT_EQ(jax["gaps"], 0);
    for (const char* count : {"nan", "infinity", "asterisks"}) EXPECT_EQ(jax[count], 0);
    // SAV 03 is the station with fewer records, 120, and it starts a day later than JAX01. This
    // shows that counts and times are kept per station and do not carry over from the station
    // before.
    EXPECT_EQ(file["stations"][2]["identifier"], "SAV 03");
    EXPECT_EQ(file["stations"][2]["records"], 120);
    EXPECT_EQ(file["stations"][2]["first"], "2024-09-27T00:00:00");
    const nlohmann::json& chs = file["stations"][3];
    EXPECT_EQ(chs["records"], 0);
    // A station without records has no times, step or extremes. They have to be present as null: a
    // zero would read as a measured value, and looking up an absent key in a const object is
    // undefined behaviour.
    for (const char* none : {"first", "last", "step_seconds", "min", "max"}) {
      EXPECT_TRUE(chs[none].is_null()) << none;
    }
    // One expected list serves the three files because their stations and record counts are the
    // same, and so are their line numbers. Array order counts in the comparison, here rising by
    // line; the order of keys within an object does not.
    const nlohmann::json expected = nlohmann::json::parse(R"([
      {"kind": "identifier-blank", "line": 245, "station": "SAV 02",
       "text": "identifier 'SAV 02' holds a blank"},
      {"kind": "identifier-blank", "line": 486, "station": "SAV 03",
       "text": "identifier 'SAV 03' holds a blank"},
      {"kind": "empty-station-last", "line": 607, "station": "CHS04",
       "text": "station 'CHS04' has no records and ends the file"}])");
    EXPECT_EQ(file["findings"], expected);
  }
  EXPECT_EQ(doc["files"][0]["title"], "IMEDS generic format - Significant Wave Height");
  // In JSON the minimum is a number, 0.72, while the table prints the file's own text, 0.7200.
  EXPECT_EQ(doc["files"][0]["stations"][0]["min"], 0.72);
  EXPECT_EQ(doc["files"][2]["stations"][1]["min"], -0.954);
}

// A clean conversion: several stations, none empty, no blanks: nothing to say.
TEST(CheckProgram, CleanConversion) {
  TempDir dir;
  // A station list begins with the number of stations and a heading line, then has one line per
  // station with identifier, latitude, longitude and data file.
  std::string list = "3\nid lat lon file\n";
  for (int s = 1; s <= 3; ++s) {
    // A data file has the same start: the number of records, then a heading. The number must match
    // the 500 lines written below, or the conversion would not take in the whole file.
    std::string data = "500\nheading\n";
    for (int i = 0; i < 500; ++i) {
      // Ten-minute steps over 500 records cross both a month and a year. For i = 499 the minute is
      // 4990 and days is 3, which gives January 2, hour 83 % 24 = 11 and minute 10. Days 0 and 1
      // are December 30 and 31.
      const int minute = 10 * i;
      const int days = minute / 1440;  // from 2023-12-30 into the new year
      // After the date and time come four values. The first ends up in the hs file, the third in
      // the tp file and the fourth in the watlev file. The multipliers are exact in binary, so the
      // extremes checked below come out exactly.
      data += std::string("x ") + (days < 2 ? "2023 12 " : "2024 1 ") +
              std::to_string(days < 2 ? 30 + days : days - 1) + " " +
              std::to_string(minute / 60 % 24) + " " + std::to_string(minute % 60) + " 0 " +
              std::to_string(s + i % 7 * 0.25) + " 5 " + std::to_string(9 + s + i % 5 * 0.5) + " " +
              std::to_string(-0.5 + i % 3 * 0.125) + "\n";
    }
    write_file(dir / ("st" + std::to_string(s) + ".dat"), data);
    // For s = 2 this gives "ST02 32.5 -80.25 st2.dat", with no blank in the identifier, so the
    // identifier-blank finding cannot arise.
    list += "ST0" + std::to_string(s) + " 3" + std::to_string(s) + ".5 -80.25 st" +
            std::to_string(s) + ".dat\n";
  }
  write_file(dir / "stations.txt", list);
  RunSettings convert;
  // The converter reads the name of the station list from its input, ended by a newline, and not
  // from its arguments.
  convert.input = "stations.txt\n";
  // If the conversion failed there would be no complete output to check, and the failures below
  // would point at the wrong program.
  ASSERT_EQ(run_bounded(TOLVANE_BINARY, {}, dir.path.string(), convert).status, 0);
  const ProgramRun run = run_bounded(check_binary(), {}, dir.path.string());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The leading newline ties the sentence to the start of a line, so it cannot match in the middle
  // of another one.
  EXPECT_NE(run.out.find("\nno findings in 3 files\n"), std::string::npos) << run.out;
  const ProgramRun json = run_bounded(check_binary(), {"--json"}, dir.path.string());
  EXPECT_EQ(json.status, 0);
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  const nlohmann::json& st02 = doc["files"][1]["stations"][1];
  EXPECT_EQ(st02["identifier"], "ST02");
  EXPECT_EQ(st02["records"], 500);
  EXPECT_EQ(st02["first"], "2023-12-30T00:00:00");
  EXPECT_EQ(st02["last"], "2024-01-02T11:10:00");  // 4990 minutes later
  EXPECT_EQ(st02["step_seconds"], 600);
  // In the tp file the values of station 2 are 9 + 2 + i % 5 * 0.5, so they run from 11 to 13.
  EXPECT_EQ(st02["min"], 11.0);
  EXPECT_EQ(st02["max"], 13.0);
  // In the hs file the values of station 3 are 3 + i % 7 * 0.25, with a largest value of 3 + 6 *
  // 0.25 = 4.5.
  EXPECT_EQ(doc["files"][0]["stations"][2]["max"], 4.5);
  EXPECT_TRUE(doc["files"][0]["findings"].empty());
}

// The table's min and max are the file's own texts (the first of equal
// values), not a conversion of them.
TEST(CheckProgram, MinAndMaxAsTheFileWroteThem) {
  TempDir dir;
  // Two pairs are equal as numbers but differ as text: 1.620 with 1.62, and -0.50 with -0.5000. A
  // minimum or maximum that is parsed and printed again, or replaced by a later equal value, would
  // show a different text.
  write_file(dir / "w.IMEDS", HEADER + station_line("S") + data_line(2024, 9, 26, 0, 0, 0, "1.620") +
                                  data_line(2024, 9, 26, 0, 6, 0, "-0.50") +
                                  data_line(2024, 9, 26, 0, 12, 0, "1.62") +
                                  data_line(2024, 9, 26, 0, 18, 0, "-0.5000"));
  const ProgramRun run = run_bounded(check_binary(), {"w.IMEDS"}, dir.path.string());
  EXPECT_EQ(run.err, "");
  // The min and max columns are narrower here than in the bundled example, since their width
  // follows the longest text they hold.
  const std::string table =
      "w.IMEDS  IMEDS generic format - Water Level  (1 station, 4 data lines)\n"
      "  site ND_Tolvane  time zone UTC  datum NAVD88\n"
      "  station  latitude  longitude  records                first                 last   "
      "step  gaps    min    max  NaN  inf  ***\n"
      "  S              30        -81        4  2024-09-26T00:00:00  2024-09-26T00:18:00  "
      "6 min     0  -0.50  1.620    0    0    0\n";
  EXPECT_EQ(run.out.substr(0, table.size()), table);
}

// Keeps the first `lines` lines of a file.
void keep_lines(const std::filesystem::path& path, int lines) {
  // The file must have at least as many newlines as are asked for. Beyond the last one find
  // returns npos, and adding 1 makes that 0, so the count would start again from the beginning.
  const std::string bytes = read_file(path);
  std::size_t end = 0;
  // Each step moves just past the next newline, so the kept part ends with a whole line and its
  // line ending. For "a\nb\n" and one line, end becomes 2.
  for (int i = 0; i < lines; ++i) end = bytes.find('\n', end) + 1;
  write_file(path, bytes.substr(0, end));
}

// With the conversion's station list, a stopped conversion is told from a
// complete one: stations and records missing, file by file. The list's data
// files are found from the list's directory.
TEST(CheckProgram, StationsOfTheList) {
  TempDir dir;
  convert_example(dir);
  // With a complete conversion the list must add nothing: the same nine findings as without it,
  // and so no missing stations or records.
  const ProgramRun complete =
      run_bounded(check_binary(), {"--stations", "stations.txt"}, dir.path.string());
  EXPECT_EQ(complete.status, 1) << complete.err;
  EXPECT_NE(complete.out.find("\n9 findings in 3 files\n"), std::string::npos) << complete.out;

  // The cuts follow the layout: 3 header lines, 1 station line and 240 records make 244 lines, and
  // 4 + 99 make 103. The tp file is left whole as a control.
  keep_lines(dir / "hs_NDTolvane_NAVD88.IMEDS", 244);      // JAX01 whole, then nothing
  keep_lines(dir / "watlev_NDTolvane_NAVD88.IMEDS", 103);  // JAX01 with 99 records
  // The check runs from a directory that has neither the list nor the data, so the data paths in
  // the list resolve only if they are taken from the list's own directory.
  std::filesystem::create_directory(dir.path / "elsewhere");
  const ProgramRun stopped =
      run_bounded(check_binary(),
                  {"--json", "--stations", "../stations.txt", "../hs_NDTolvane_NAVD88.IMEDS",
                   "../tp_NDTolvane_NAVD88.IMEDS", "../watlev_NDTolvane_NAVD88.IMEDS"},
                  (dir / "elsewhere"));
  EXPECT_EQ(stopped.status, 1) << stopped.err;
  const nlohmann::json doc = nlohmann::json::parse(stopped.out);
  // The cut also removed the lines with the blanks and the empty station, so those findings are
  // gone. What remains is one station-missing for each of SAV 02, SAV 03 and CHS04.
  EXPECT_EQ(doc["files"][0]["finding_counts"], nlohmann::json::parse(R"({"station-missing": 3})"));
  EXPECT_EQ(doc["files"][1]["finding_counts"],
            nlohmann::json::parse(R"({"identifier-blank": 2, "empty-station-last": 1})"));
  EXPECT_EQ(doc["files"][2]["finding_counts"],
            nlohmann::json::parse(R"({"station-missing": 3, "records-missing": 1})"));
  const nlohmann::json& watlev = doc["files"][2]["findings"];
  EXPECT_EQ(watlev[0]["text"], "station 'JAX01' has 99 records, its data file 240");
  EXPECT_EQ(watlev[0]["line"], 4);
  EXPECT_EQ(watlev[1]["text"], "station 'SAV 02' (number 2 of the list) is not in the file");
  EXPECT_EQ(watlev[1]["line"], 103);
}

// Where the conversion of the list stops in a station, the files are
// checked against what it writes up to there: the station it stops in lacks
// records, the ones after it are missing, and the stop is a finding of its
// own with the converter's diagnostic, the one the converter itself gives.
TEST(CheckProgram, StationsOfAConversionThatStops) {
  // The minute is 10 * i within hour 0, so first + count must stay at 6 or below for the times to
  // be valid.
  const auto records = [](int first, int count) {
    std::string lines;
    for (int i = first; i < first + count; ++i) {
      lines += "x 2024 1 1 0 " + std::to_string(10 * i) + " 0 1.5 5 9 0.25\n";
    }
    return lines;
  };
  // An empty b_file means that b.dat is not written at all. The diagnostic serves twice: as the
  // exact error text of the converter and, joined into one line, as the text of the
  // conversion-stops finding.
  struct Stop {
    const char* name;
    std::string b_file;  // the second station's data file, b.dat
    const char* b_name;  // as the list names it
    std::string diagnostic;
    std::string records_missing;
  };
  // In the first and third case b.dat announces 4 records and the conversion gets 2 of them, first
  // because the third line has a word where the eighth item should be a number, then because the
  // file ends. In the second case the data file cannot be opened, so there is no announced count
  // to name and the text differs.
  const Stop stops[] = {
      {"a bad value", "4\nheading\n" + records(0, 2) + "x 2024 1 1 0 20 0 high 5 9 0.25\n", "b.dat",
       "At line 55 of file tolvane (unit = 11, file = 'b.dat')\n"
       "tolvane runtime error: Bad real number in item 8 of list input\n",
       "station 'B' has 2 records, its data file 4"},
      {"a missing data file", "", "none.dat",
       "At line 51 of file tolvane (unit = 11, file = '')\n"
       "tolvane runtime error: File 'none.dat' does not exist\n",
       "station 'B' has 0 records, the conversion stops before its data file's count"},
      {"a short data file", "4\nheading\n" + records(0, 2), "b.dat",
       "At line 55 of file tolvane (unit = 11, file = 'b.dat')\n"
       "tolvane runtime error: End of file\n",
       "station 'B' has 2 records, its data file 4"},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    TempDir dir;
    // Station A converts whole and C could too. That leaves B as the one place where the
    // conversion can stop, and C as the station that is missing because of it.
    write_file(dir / "a.dat", "3\nheading\n" + records(0, 3));
    if (!stop.b_file.empty()) write_file(dir / "b.dat", stop.b_file);
    write_file(dir / "c.dat", "1\nheading\n" + records(0, 1));
    write_file(dir / "list.txt", std::string("3\nheading\nA 30 -81 a.dat\nB 31 -80 ") +
                                     stop.b_name + "\nC 32 -79 c.dat\n");
    RunSettings convert;
    convert.input = "list.txt\n";
    const ProgramRun conversion = run_bounded(TOLVANE_BINARY, {}, dir.path.string(), convert);
    // Both assertions pin down the converter's behaviour first. The files it leaves behind are the
    // input of the check below, and its diagnostic is what the check has to repeat.
    ASSERT_EQ(conversion.status, 2);
    ASSERT_EQ(conversion.err, stop.diagnostic);

    const ProgramRun run =
        run_bounded(check_binary(), {"--json", "--stations", "list.txt"}, dir.path.string());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    ASSERT_EQ(doc["files"].size(), 3u);
    // Header, A and its three records, B and what it got of its records.
    const int b_records = stop.b_file.empty() ? 0 : 2;
    const int last_line = 8 + b_records;
    std::string one_line = stop.diagnostic;
    one_line.replace(one_line.find('\n'), 1, ": ");
    one_line.pop_back();
    nlohmann::json expected = nlohmann::json::array();
    // With no records B also ends the file as an empty station, so the finding that needs no list
    // comes in addition, ahead of the ones that come from the list.
    if (b_records == 0) {
      expected.push_back({{"kind", "empty-station-last"},
                          {"line", 8},
                          {"station", "B"},
                          {"text", "station 'B' has no records and ends the file"}});
    }
    expected.push_back({{"kind", "records-missing"},
                        {"line", 8},
                        {"station", "B"},
                        {"text", stop.records_missing}});
    expected.push_back(
        {{"kind", "conversion-stops"}, {"line", 8}, {"station", "B"}, {"text", one_line}});
    expected.push_back({{"kind", "station-missing"},
                        {"line", last_line},
                        {"station", "C"},
                        {"text", "station 'C' (number 3 of the list) is not in the file"}});
    for (const nlohmann::json& file : doc["files"]) {
      EXPECT_EQ(file["findings"], expected) << file["path"];
    }
  }
}

// A list whose conversion stops within the list itself writes no station:
// it is reported with the converter's own message, and nothing is checked.
TEST(CheckProgram, StationsOfAListThatCannotConvert) {
  TempDir dir;
  convert_example(dir);
  // The list announces two stations and has one, so reading it runs into the end of the file. The
  // converted example files are there under their usual names, which makes the empty standard
  // output below meaningful: they were available and still not checked.
  write_file(dir / "short.txt", "2\nheading\nA 30 -81 'data/jax01.dat'\n");
  const ProgramRun run =
      run_bounded(check_binary(), {"--stations", "short.txt"}, dir.path.string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "At line 25 of file tolvane (unit = 20, file = 'short.txt')\n"
            "tolvane runtime error: End of file\n"
            "tolvane-check: --stations short.txt: the conversion of this list stops where the "
            "message above says, so no run of it completes\n");
}

// One file content and the message it must cause. The bytes are a std::string so that they can
// hold NUL, provided the length is given when it is built.
struct BadInput {
  const char* name;
  std::string bytes;
  std::string message;  // after "tolvane-check: bad.IMEDS: "
};

// Not IMEDS, or not readable: a message naming the file and line, status 2.
TEST(CheckProgram, BadInput) {
  const std::vector<BadInput> cases = {
      {"empty file", "", "the file is empty; an IMEDS file begins with three header lines"},
      {"binary bytes",
       HEADER + station_line("A") +
           std::string("\x7f"
                       "ELF\x02\x01\x01\0\0",
                       9),
       "line 5: byte 0x00 at column 8: not a text file, so not an IMEDS file"},
      {"NUL in a header line", std::string(" % IMEDS\0\n", 10),
       "line 1: byte 0x00 at column 9: not a text file, so not an IMEDS file"},
      {"blank third header line", " % IMEDS\r\n % year\r\n  \r\n" + station_line("A"),
       "line 3: the third header line is blank; it names the site, time zone and datum"},
      {"cut within the header", " % IMEDS\r\n % year\r\n",
       "line 2: the file ends within the three header lines of an IMEDS file"},
      {"a line of 1 MB", HEADER + station_line("A") + std::string(1 << 20, 'x') + "\n",
       "line 5: longer than 65536 bytes: not an IMEDS file"},
  };
  for (const BadInput& c : cases) {
    TempDir dir;
    write_file(dir / "bad.IMEDS", c.bytes);
    const ProgramRun run = run_bounded(check_binary(), {"bad.IMEDS"}, dir.path.string());
    EXPECT_EQ(run.status, 2) << c.name;
    // The whole error output is compared, so there is one message per file and no usage hint,
    // unlike the messages for wrong options.
    EXPECT_EQ(run.err, "tolvane-check: bad.IMEDS: " + c.message + "\n") << c.name;
  }
}

// A file that cannot be read does not stop the others being checked.
TEST(CheckProgram, UnreadableFilesAmongGoodOnes) {
  TempDir dir;
  write_file(dir / "good.IMEDS", HEADER + station_line("A") + records(2));
  std::filesystem::create_directory(dir.path / "folder");
  // The good file stands between the two bad ones, so the run has to carry on after the first
  // failure. Messages follow the order of the arguments.
  const ProgramRun run =
      run_bounded(check_binary(), {"missing.IMEDS", "good.IMEDS", "folder"}, dir.path.string());
  // The good file has no findings, so the 2 comes from the unread files.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tolvane-check: missing.IMEDS: cannot open: No such file or directory\n"
            "tolvane-check: folder: cannot read: Is a directory\n");
  EXPECT_NE(run.out.find("good.IMEDS  IMEDS generic format - Water Level  (1 station, 2 data "
                         "lines)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nno findings in 1 file, 2 files not read\n"), std::string::npos)
      << run.out;
  const ProgramRun json =
      run_bounded(check_binary(), {"--json", "missing.IMEDS", "good.IMEDS"}, dir.path.string());
  // An unread file is listed apart from the checked ones, with the same reason as in the error
  // output but without the program's name.
  EXPECT_EQ(nlohmann::json::parse(json.out)["unread_files"],
            nlohmann::json::parse(R"([{"path": "missing.IMEDS",
                                       "error": "cannot open: No such file or directory"}])"));
  // Without arguments and without the converter's files: the same message.
  const ProgramRun none = run_bounded(check_binary(), {}, (dir / "folder"));
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err.find("tolvane-check: hs_NDTolvane_NAVD88.IMEDS: cannot open: No such file "
                          "or directory\n"),
            0u);
}

// Findings of one kind on consecutive lines of a station are one run in the
// text and the page; the JSON lists each.
TEST(CheckProgram, FindingsInRuns) {
  TempDir dir;
  const std::string fill = "-99999.0000";
  write_file(dir / "w.IMEDS",
             HEADER + station_line("A") + data_line(2024, 9, 26, 0, 0, 0, "1.0000") +
                 data_line(2024, 9, 26, 0, 6, 0, fill) + data_line(2024, 9, 26, 0, 12, 0, fill) +
                 data_line(2024, 9, 26, 0, 18, 0, fill) +
                 data_line(2024, 9, 26, 0, 24, 0, "1.0000") +
                 data_line(2024, 9, 26, 0, 30, 0, fill) + station_line("B") +
                 data_line(2024, 9, 26, 0, 0, 0, fill) + data_line(2024, 9, 26, 0, 6, 0, "1.0000"));
  const ProgramRun text = run_bounded(check_binary(), {"--html", "p.html", "w.IMEDS"},
                                      dir.path.string());
  EXPECT_EQ(text.status, 1) << text.err;
  const std::string section =
      "fill-value (5 in 3 runs): a missing or dry value written as a number: readers take it as "
      "a measurement and every statistic is wrong\n"
      "  w.IMEDS:6-8 [A] value '-99999.0000', a fill value (the first of 3 in a row)\n"
      "  w.IMEDS:10 [A] value '-99999.0000', a fill value\n"
      "  w.IMEDS:12 [B] value '-99999.0000', a fill value\n";
  const std::size_t at = text.out.find("fill-value (");
  ASSERT_NE(at, std::string::npos) << text.out;
  // The comparison reaches to the end of the output, so no other kind of finding follows, such as
  // a spike beside the fill values.
  EXPECT_EQ(text.out.substr(at), section);
  const std::string page = read_file(dir / "p.html");
  // The page shows the same run as a range of lines with an en dash, written as an HTML entity.
  EXPECT_NE(page.find("<td>6&ndash;8</td>"), std::string::npos);
  EXPECT_NE(page.find("(5 in 3 runs)"), std::string::npos);

  const ProgramRun json = run_bounded(check_binary(), {"--json", "w.IMEDS"}, dir.path.string());
  const nlohmann::json file = nlohmann::json::parse(json.out)["files"][0];
  EXPECT_EQ(file["findings"].size(), 5u);
  EXPECT_EQ(file["finding_counts"], nlohmann::json::parse(R"({"fill-value": 5})"));
}

// Kinds left out of the text and the page, counted in the JSON; they make
// no status 1.
TEST(CheckProgram, IgnoredKinds) {
  TempDir dir;
  // Two values are fill values by default, and 16 is outside the default range for water level.
  // Either kind can therefore be ignored while the other remains.
  write_file(dir / "w.IMEDS", HEADER + station_line("A") + records(2) +
                                  data_line(2024, 9, 26, 0, 12, 0, "-99999.0000") +
                                  data_line(2024, 9, 26, 0, 18, 0, "-9999.0000") +
                                  data_line(2024, 9, 26, 0, 24, 0, "16.0000"));
  const ProgramRun some = run_bounded(
      check_binary(), {"--json", "--ignore", "fill-value", "w.IMEDS"}, dir.path.string());
  // Ignoring one kind does not hide the rest: the value out of range still makes the status 1.
  EXPECT_EQ(some.status, 1) << some.err;
  const nlohmann::json file = nlohmann::json::parse(some.out)["files"][0];
  EXPECT_EQ(file["finding_counts"], nlohmann::json::parse(R"({"out-of-range": 1})"));
  EXPECT_EQ(file["ignored_counts"], nlohmann::json::parse(R"({"fill-value": 2})"));
  ASSERT_EQ(file["findings"].size(), 1u);
  EXPECT_EQ(file["findings"][0]["kind"], "out-of-range");

  // Several kinds are given in one argument, separated by commas. With both ignored nothing is
  // left to report and the status falls to 0.
  const ProgramRun all = run_bounded(
      check_binary(), {"--ignore", "out-of-range,fill-value", "--html", "p.html", "w.IMEDS"},
      dir.path.string());
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_NE(all.out.find("\nno findings in 1 file\n"), std::string::npos) << all.out;
  const std::string page = read_file(dir / "p.html");
  EXPECT_EQ(page.find("fill-value"), std::string::npos);
  EXPECT_EQ(page.find("out-of-range"), std::string::npos);

  // One wrong name refuses the whole option, even next to a valid one. A trailing comma leaves an
  // empty last name, which is refused as well and not skipped.
  for (const auto& [given, message] :
       {std::pair{"fill-value,spikes", "--ignore: 'spikes' is not a kind of finding (see "
                                       "tolvane-check(1))"},
        std::pair{"gap,", "--ignore: '' is not a kind of finding (see tolvane-check(1))"}}) {
    const ProgramRun wrong =
        run_bounded(check_binary(), {"--ignore", given, "w.IMEDS"}, dir.path.string());
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err,
              std::string("tolvane-check: ") + message + "\nTry 'tolvane-check --help'.\n");
  }
}

// The quality tests' settings from the command line and from a file, in the
// JSON's station counts; wrong settings are wrong options.
TEST(CheckProgram, QualitySettings) {
  TempDir dir;
  write_file(dir / "w.IMEDS", HEADER + station_line("A") + records(2) +
                                  data_line(2024, 9, 26, 0, 12, 0, "-99999.0000") +
                                  data_line(2024, 9, 26, 0, 18, 0, "16.0000"));
  // Settings in the file are grouped by quantity, here watlev. The range -20 to 20 takes in 16,
  // which the default range does not.
  write_file(dir / "qc.json", R"({"watlev": {"range": [-20, 20]}})");
  struct Run {
    std::vector<std::string> options;
    const char* counts;
    int fill_values;
  };
  // The first run shows the defaults: -99999 is a fill value and 16 is out of range. Adding to the
  // fill values keeps the defaults, so the third run counts two. Replacing them leaves one in the
  // last run, and that one is now 16.
  const std::vector<Run> runs = {
      {{}, R"({"fill-value": 1, "out-of-range": 1})", 1},
      {{"--qc", "qc.json"}, R"({"fill-value": 1})", 1},
      // 16 is a fill value besides the defaults
      {{"--fill-values", "16,-9999"}, R"({"fill-value": 2})", 2},
      // -99999 is measured now, out of range and far from its neighbour's mean
      {{"--range", "-20:20", "--fill-values-only", "-9999,16"},
       R"({"fill-value": 1, "out-of-range": 1, "spike": 1})", 1},
  };
  for (const auto& [options, counts, fill_values] : runs) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--json", "w.IMEDS"});
    const ProgramRun run = run_bounded(check_binary(), args, dir.path.string());
    EXPECT_EQ(run.status, 1) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    // The number of options is printed on failure because it tells the runs apart in part: 0, 2, 2
    // and 4.
    EXPECT_EQ(doc["files"][0]["finding_counts"], nlohmann::json::parse(counts)) << options.size();
    EXPECT_EQ(doc["files"][0]["stations"][0]["quality"]["fill_values"], fill_values);
    // The key is left out when every file could be read, so a reader can test for its presence.
    EXPECT_FALSE(doc.contains("unread_files"));
  }
  write_file(dir / "bad.json", R"({"watlev": {"spike": 0}})");
  // Where a list is given, the message names the one bad element, as with 'x' in "1,x". The word
  // nan is refused as a fill value although common number parsers accept it. A value with a
  // leading minus, as in "--spike -2", is still taken as the option's value and then refused for
  // its size.
  const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
      {{"--range", "5:1"}, "--range: '5:1' is not MIN:MAX with MIN <= MAX"},
      {{"--fill-values", "1,x"}, "--fill-values: 'x' is not a number"},
      {{"--fill-values-only", "nan"}, "--fill-values-only: 'nan' is not a number"},
      {{"--fill-values", "1", "--fill-values-only", "2"},
       "--fill-values and --fill-values-only cannot be given together"},
      {{"--spike", "-2"}, "--spike: must be positive"},
      {{"--qc", "bad.json"},
       "--qc bad.json: \"watlev\": \"spike\" must be a positive number, or null"},
      {{"--qc", "none.json"}, "--qc none.json: cannot open: No such file or directory"},
      {{"--qc", "."}, "--qc .: cannot read: Is a directory"},
  };
  for (const auto& [options, message] : wrong) {
    std::vector<std::string> args = options;
    args.push_back("w.IMEDS");
    const ProgramRun run = run_bounded(check_binary(), args, dir.path.string());
    EXPECT_EQ(run.status, 2) << message;
    // The named file is readable and has findings, so the empty output shows that wrong settings
    // stop the run before anything is reported.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tolvane-check: " + message + "\nTry 'tolvane-check --help'.\n");
  }
}

// The options that need no input file. Version and help go to standard output with status 0; an
// unknown option leaves standard output empty and puts its message and the usage hint on standard
// error, with status 2.
TEST(CheckProgram, Options) {
  TempDir dir;
  const ProgramRun version = run_bounded(check_binary(), {"--version"}, dir.path.string());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tolvane-check ") + TOLVANE_CHECK_VERSION + "\n");
  const ProgramRun help = run_bounded(check_binary(), {"--help"}, dir.path.string());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find("Usage: tolvane-check [OPTIONS] [FILE...]\n"), help.out.find("Usage"));
  for (const char* option : {"--json", "--html FILE", "--version", "--help", "FILE"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const ProgramRun bad = run_bounded(check_binary(), {"--no-such-option"}, dir.path.string());
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "tolvane-check: The following argument was not expected: --no-such-option\n"
            "Try 'tolvane-check --help'.\n");
}

// Texts from the files are JSON strings whatever they hold; bytes that are
// not UTF-8 are replaced, never passed on.
TEST(CheckProgram, HostileTextsInJson) {
  TempDir dir;
  // The title ends in a backslash and holds quotes. Copied into JSON without escaping, either
  // would end the string early or swallow its closing quote.
  const std::string hostile_title = "</script><script>alert(1)</script> \"quoted\" \\";
  write_file(dir / "x.IMEDS", " % " + hostile_title + "\r\n % year\r\n site\r\n" +
                                  station_line("<img src=x onerror=alert(1)>") + records(1) +
                                  station_line("</script>") + station_line("caf\xe9") +
                                  "<b>\"unreadable\"</b>\r\n");
  const ProgramRun run = run_bounded(check_binary(), {"--json", "x.IMEDS"}, dir.path.string());
  EXPECT_EQ(run.status, 1) << run.err;
  // The parser itself tests the output: nlohmann rejects a string that is not valid UTF-8 by
  // throwing, so a raw 0xE9 byte passed on from the file would fail here.
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  const nlohmann::json& file = doc["files"][0];
  EXPECT_EQ(file["title"], hostile_title);
  EXPECT_EQ(file["stations"][0]["identifier"], "<img src=x onerror=alert(1)>");
  EXPECT_EQ(file["stations"][1]["identifier"], "</script>");
  // The single byte 0xE9 is not a complete UTF-8 sequence. It becomes the replacement character
  // U+FFFD, which is the three bytes EF BF BD.
  EXPECT_EQ(file["stations"][2]["identifier"], "caf\xef\xbf\xbd");
  // The unreadable line is the last of the file, so its finding is the last one. Its text quotes
  // the line without the line ending.
  EXPECT_EQ(file["findings"].back()["kind"], "unreadable-line");
  EXPECT_EQ(file["findings"].back()["text"],
            "neither a station line nor a data line: '<b>\"unreadable\"</b>'");
}

}  // namespace
}  // namespace tolvane::check_test

namespace tolvane::check_test {
namespace {

// Standard output refused: on a full disk said with the reason, status 2;
// on a closed pipe quiet, with the run's status. The page is whole either way.
TEST(CheckProgram, StandardOutputRefused) {
  // The blank in the identifier gives one finding, so the usual status is 1. This makes the two
  // refusals distinguishable: a full disk raises it to 2, a closed pipe leaves it at 1.
  const std::string file = HEADER + station_line("SAV 02") + records(3);
  const struct {
    tolvane_test::StdoutMode mode;
    std::vector<std::string> options;
    int status;
    std::string err;
  } cases[] = {
      {tolvane_test::STDOUT_DEV_FULL,
       {},
       2,
       "tolvane-check: cannot write the report on standard output: No space left on device\n"},
      {tolvane_test::STDOUT_DEV_FULL,
       {"--json"},
       2,
       "tolvane-check: cannot write the report on standard output: No space left on device\n"},
      {tolvane_test::STDOUT_CLOSED_PIPE, {}, 1, ""},  // the blank in the identifier
      {tolvane_test::STDOUT_CLOSED_PIPE, {"--json"}, 1, ""},
  };
  TempDir clean_dir;
  write_file(clean_dir / "x.IMEDS", file);
  // A run with working output supplies the page that the others are compared with. It gets the
  // same file names and the same content.
  const ProgramRun clean =
      run_bounded(check_binary(), {"--html", "p.html", "x.IMEDS"}, clean_dir.path.string());
  ASSERT_EQ(clean.status, 1) << clean.err;
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "x.IMEDS", file);
    // These runs go through run_program directly, since they have to choose where standard output
    // leads.
    tolvane_test::RunOptions options;
    options.stdout_mode = c.mode;
    options.args = {"--html", "p.html", "x.IMEDS"};
    options.args.insert(options.args.end(), c.options.begin(), c.options.end());
    const tolvane_test::RunResult run =
        tolvane_test::run_program(check_binary(), dir.path.string(), "", options);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    // The comparison is byte for byte between runs in different temporary directories, so the page
    // must not contain its directory or anything else that changes from run to run.
    EXPECT_EQ(read_file(dir / "p.html"), read_file(clean_dir / "p.html"));
  }
}

}  // namespace
}  // namespace tolvane::check_test
