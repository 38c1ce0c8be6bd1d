// A whole data record taken at once (read_plain_line) against the same
// statement read target by target: the targets and the place where the next
// statement starts must be the same, whether the line is taken at once or
// left to the targets.
#include <algorithm>
#include <random>
#include <string>

#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using PlainLineTest = ReaderTest;

// The targets of a data record, starting from the sentinels.
struct Record {
  tolvane::TextField text;
  int32_t time[6];
  double reals[4];

  Record() {
    text.fill('#');
    for (int32_t& t : time) t = INTEGER_SENTINEL;
    for (double& r : reals) r = REAL_SENTINEL;
  }

  Statement values() const {
    Statement out;
    const std::string t(text.begin(), text.end());
    out.push_back(t == std::string(tolvane::TEXT_LENGTH, '#') ? UNCHANGED : Value{'T', 0, 0.0, t});
    for (const int32_t v : time) out.push_back(v == INTEGER_SENTINEL ? UNCHANGED : I(v));
    for (const double v : reals) out.push_back(same_bits(v, REAL_SENTINEL) ? UNCHANGED : R(v));
    return out;
  }
};

struct PlainRead {
  bool taken;
  std::vector<Statement> statements;  // the record, then one integer
};

// What a reading gives, values or a failure, for readings that may fail: a
// failure ends the run by throwing here instead of ending the process.
struct Ended {
  int status;
};
void throw_ended(int status) { throw Ended{status}; }

struct ReadOutcome {
  std::vector<Statement> statements;
  int status = 0;
  std::string diagnostic;
  bool operator==(const ReadOutcome& o) const {
    return statements == o.statements && status == o.status && diagnostic == o.diagnostic;
  }
};

template <typename Reading>
ReadOutcome outcome_of(Reading reading) {
  ReadOutcome result;
  tolvane::set_failure_hook(throw_ended);
  ::testing::internal::CaptureStderr();
  try {
    result.statements = reading();
  } catch (const Ended& ended) {
    result.status = ended.status;
    tolvane::reset_failure_guard();
    tolvane::init_units();
  }
  result.diagnostic = ::testing::internal::GetCapturedStderr();
  tolvane::set_failure_hook(nullptr);
  return result;
}

// The numbers read as values, or taken as their texts and converted after.
enum NumberTargets { AS_VALUES, AS_TEXTS };
constexpr NumberTargets BOTH_TARGETS[] = {AS_VALUES, AS_TEXTS};

// The gaps of a line passed one by one; as after a line of values in
// columns, each number's gap from the bytes that measured the number; or as
// after a line of commas, each gap first compared with the line's first: a
// line reads the same in every form.
using GapForm = tolvane::GapForm;
constexpr GapForm GAP_FORMS[] = {tolvane::GAPS_SHORT, tolvane::GAPS_COLUMNS, tolvane::GAPS_REPEATED,
                                 tolvane::GAPS_MIXED};
std::string form_name(GapForm form) {
  return form == tolvane::GAPS_COLUMNS    ? ", in columns"
         : form == tolvane::GAPS_REPEATED ? ", gaps repeated"
         : form == tolvane::GAPS_MIXED    ? ", gaps mixed"
                                          : "";
}

// A whole line into the record, its numbers read as `targets` say.
bool read_plain_record(tolvane::ReadStatement& st, Record& r, NumberTargets targets) {
  if (targets == AS_VALUES) {
    return tolvane::read_plain_line(st, r.text, r.time[0], r.time[1], r.time[2], r.time[3],
                                    r.time[4], r.time[5], r.reals[0], r.reals[1], r.reals[2],
                                    r.reals[3]);
  }
  tolvane::IntegerText t[6];
  tolvane::RealText x[4];
  if (!tolvane::read_plain_line(st, r.text, t[0], t[1], t[2], t[3], t[4], t[5], x[0], x[1], x[2],
                                x[3])) {
    return false;
  }
  for (int i = 0; i < 6; ++i) r.time[i] = tolvane::integer_value(t[i]);
  for (int k = 0; k < 4; ++k) {
    r.reals[k] = tolvane::real_value(x[k]);
    // A real's fields are made from the place of its point found by the
    // reader: that of its '.', or its length.
    if (x[k].digits_only) {
      const std::string text(reinterpret_cast<const char*>(x[k].text), x[k].length);
      EXPECT_EQ(x[k].point, std::min(text.find('.'), text.size())) << text;
    }
  }
  return true;
}

class PlainLineRead : public PlainLineTest {
 public:
  // Read at once where it can be, or target by target: the same values, or
  // the same failure.
  void expect_same_outcome(const std::string& data) {
    const ReadOutcome by_target = outcome_of([&] {
      std::vector<Statement> statements = read(data, {"", "TIIIIIIRRRR", "I"});
      statements.erase(statements.begin());
      return statements;
    });
    for (const NumberTargets targets : BOTH_TARGETS) {
      for (const GapForm form : GAP_FORMS) {
        SCOPED_TRACE((targets == AS_VALUES ? "numbers as values" : "numbers as texts") +
                     form_name(form));
        const ReadOutcome plain =
            outcome_of([&] { return read_plain(data, true, targets, form).statements; });
        EXPECT_EQ(plain, by_target);
      }
    }
  }

  // After a skipped first line (which fills the stream buffer, as the count
  // and heading of a data file do), statement 2 as the conversion reads a
  // data record, then statement 3 of one integer when `then_integer`.
  PlainRead read_plain(const std::string& bytes, bool then_integer = true,
                       NumberTargets targets = AS_VALUES, GapForm form = tolvane::GAPS_SHORT) {
    open_data(bytes);
    run_statement(1, "");
    Record r;
    tolvane::ReadStatement st = tolvane::begin_read(11, 2);
    tolvane::detail::set_gap_form_code(*st.stream, form);
    const bool taken = read_plain_record(st, r, targets);
    if (!taken) {
      tolvane::read_item(st, r.text);
      for (int32_t& t : r.time) tolvane::read_item(st, t);
      for (double& v : r.reals) tolvane::read_item(st, v);
    }
    tolvane::end_read(st);
    PlainRead result{taken, {r.values()}};
    if (then_integer) result.statements.push_back(run_statement(3, "I"));
    close_data();
    return result;
  }
};

TEST_F(PlainLineRead, SameAsTargetByTarget) {
  const std::string stamp = "'2011-01-01T00:06'";
  const std::string values = " 2011  1  1  0  6 0  0.6138  6.0153  8.56  -0.142";
  const std::string long_text(600, 'x');
  struct Case {
    const char* what;
    std::string line;  // "7\n" follows it
    bool taken;
  };
  // Every form of record that users' files take is taken at once; the rare
  // constructs are left to the targets.
  const std::vector<Case> cases = {
      {"the usual record", stamp + values + "\n", true},
      {"CR LF", stamp + values + "\r\n", true},
      {"blanks before the line end", stamp + values + "   \n", true},
      {"values left over on the line", stamp + values + " 13 'x' 14\n", true},
      {"a slash after the last value", stamp + values + "/ 13\n", true},
      {"a comma after the last value", stamp + values + ",\n", true},
      {"signs and points", "\"a b\" +1 -2 3 4 5 6 .5 5. -0. +7\n", true},
      {"an empty text", "'' 1 2 3 4 5 6 1 2 3 4\n", true},
      {"an unquoted text", "2011-01-01T00:06 2011 1 1 0 6 0 1 2 3 4\n", true},
      {"a text of digits", "20110101 2011 1 1 0 6 0 1 2 3 4\n", true},
      {"blanks before the text", "   " + stamp + values + "\n", true},
      {"a quoted text longer than sixteen bytes", "'" + std::string(40, 'q') + "'" + values + "\n",
       true},
      {"the other quote inside quotes", "'it\"s'" + values + "\n", true},
      {"aligned columns",
       "  2011-01-01T00:06      2011         1         1         0"
       "         6         0    0.6138    6.0153      8.56    -0.142\n",
       true},
      {"commas", "2011-01-01T00:06,2011,1,1,0,6,0,0.6138,6.0153,8.56,-0.142\n", true},
      {"commas and CR LF", "2011-01-01T00:06,2011,1,1,0,6,0,0.6138,6.0153,8.56,-0.142\r\n", true},
      {"tabs", "2011-01-01T00:06\t2011\t1\t1\t0\t6\t0\t0.6138\t6.0153\t8.56\t-0.142\n", true},
      {"tabs and blanks mixed", stamp + " \t2011\t 1  1\t\t0  6 0  1 2 3 4\n", true},
      {"semicolons with blanks around",
       "2011-01-01T00:06 ; 2011 ; 1 ; 1 ; 0 ; 6 ; 0 ; 0.6138 ; 6.0153 ; 8.56 ; -0.142\n", true},
      {"semicolons without blanks", "x;2011;1;1;0;6;0;1;2;3;4\n", true},
      {"a comma with blanks and tabs around", stamp + " 2011 ,\t1\t, 1 , 0,6 ,0 1 2 3 4\n", true},
      {"exponents", stamp + " 2011 1 1 0 6 0 1e1 2.5E-3 -3d2 4D+1\n", true},
      {"exponents by a sign alone", stamp + " 2011 1 1 0 6 0 1.5-3 2+1 3 4\n", true},
      {"infinity and NaN", stamp + " 2011 1 1 0 6 0 inf -Infinity NaN 4\n", true},
      {"a comma and a semicolon", stamp + " 2011 ,; 1  1  0  6 0  1 2 3 4\n", false},
      {"a null value", stamp + " 2011 ,, 1  0  6 0  1 2 3 4\n", false},
      {"a slash ends the record early", stamp + " 2011 1 1 / 6 0  1 2 3 4\n", false},
      {"the last value on the next line", stamp + " 2011 1 1 0 6 0 1 2 3\n4\n", false},
      {"a comma before the line end", stamp + " 2011 1 1 0 6 0 1 2 3,\n4\n", false},
      {"a repeat count", stamp + " 2011 5*1 1 2 3 4\n", false},
      {"a repeat count before the text", "1*x 2011 1 1 0 6 0 1 2 3 4\n", false},
      {"twenty digits", stamp + " 2011 1 1 0 6 0 1 2 3 12345678901234567890\n", false},
      {"a lone CR between values", stamp + " 2011 1 1 0 6 0 1 2\r3 4\n", false},
      {"a comma for the text", ",2011 1 1 0 6 0 1 2 3 4\n", false},
      {"a doubled quote", "'it''s'" + values + "\n", false},
      {"a CR inside quotes", "'a\rb'" + values + "\n", false},
      {"a text beyond the value buffer", "'" + long_text + "'" + values + "\n", false},
      {"an unquoted text beyond the value buffer", long_text + values + "\n", false},
  };
  for (const Case& c : cases) {
    const std::string data = "heading\n" + c.line + "7\n8\n";
    std::vector<Statement> expected = read(data, {"", "TIIIIIIRRRR", "I"});
    expected.erase(expected.begin());
    for (const NumberTargets targets : BOTH_TARGETS) {
      for (const GapForm form : GAP_FORMS) {
        SCOPED_TRACE(std::string(c.what) + (targets == AS_VALUES ? ", as values" : ", as texts") +
                     form_name(form));
        const PlainRead plain = read_plain(data, true, targets, form);
        EXPECT_EQ(plain.taken, c.taken);
        EXPECT_EQ(plain.statements, expected);
      }
    }
  }
}

// Every form a value may take near the common ones, as an integer, as a real
// and as the last value of the line, where the line end follows at once: read
// at once or left to the targets, the record reads as target by target.
TEST_F(PlainLineRead, ValueFormsAtTheEdgesOfTheCommonOnes) {
  const std::vector<std::string> numbers = {
      "0",
      "7",
      "-7",
      "+7",
      "-",
      "+",
      "--1",
      "+-1",
      "123456789",
      "-123456789",
      "1234567890",
      "2147483647",
      "2147483648",
      "-2147483648",
      "4294967297",
      "00000000012",
      ".5",
      "5.",
      "-.5",
      "+.5",
      ".",
      "-.",
      "1.2.3",
      "1.5e3",
      "1d3",
      "0.000000000000000001",
      "999999999999999",
      "9999999999999999",
      "9007199254740992",
      "9007199254740993",
      "9.999999999999999",
      "9999999.999999999",
      "0.3000000000000000166",
      "1234567890123456789",
      "12345678901234567890",
      "1x",
      "1'",
      "1\"",
      "3*2",
      "3*",
      "1;",
      "1,",
      "1/",
      "1\t",
  };
  const std::string stamp = "'2011-01-01T00:06'";
  for (const std::string& number : numbers) {
    for (int place = 0; place < 3; ++place) {
      SCOPED_TRACE(number + (place == 0 ? " as the year" : place == 1 ? " as hs" : " last"));
      const std::string line = place == 0   ? stamp + " " + number + " 1 1 0 6 0 1 2 3 4\n"
                               : place == 1 ? stamp + " 2011 1 1 0 6 0 " + number + " 2 3 4\n"
                                            : stamp + " 2011 1 1 0 6 0 1 2 3 " + number + "\n";
      expect_same_outcome("heading\n" + line + "7\n8\n9\n");
    }
  }
}

// Lines of values in many forms, with blanks and other separators between
// them, short and long (a line's values may lie past the first 64 bytes
// after its text): whether read at once, as values or as texts, or left to
// the targets, every record reads as target by target.
TEST_F(PlainLineRead, MixedLinesReadAsTargetByTarget) {
  const std::vector<std::string> values = {
      "0",      "7",         "-7",     "+7",         "2011",      "-0",
      "00012",  "123456789", "-12345", "1234567890", "-",         "+",
      ".",      "-.",        "5.",     ".5",         "-.5",       "-0.0",
      "0.6138", "-0.142",    "8.56",   "99999999.9", "123.45678", "1.2.3",
      "1..2",   "1-2",       "1e3",    "3*2",        "'q'",       "12345678901234567"};
  const std::vector<std::string> gaps = {" ", " ", " ", "  ", "     ", ",", "\t", " / ", " , "};
  std::mt19937 random(20261217);
  const auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  for (int n = 0; n < 400; ++n) {
    // Mostly the values of a usual record, so that most lines are plain.
    std::string line = "'2011-01-01T00:06'";
    const int count = std::uniform_int_distribution<int>(9, 13)(random);
    for (int i = 0; i < count; ++i) {
      const int choice = std::uniform_int_distribution<int>(0, 7)(random);
      line += choice == 0 ? pick(gaps) : " ";
      line += choice == 1 ? pick(values) : i < 6 ? "12" : "3.25";
    }
    if (std::uniform_int_distribution<int>(0, 4)(random) == 0) line += "\r";
    SCOPED_TRACE(line);
    expect_same_outcome("heading\n" + line + "\n7\n8\n9\n");
  }
}

// Many records read one after another from the same stream, their lines
// of lengths that change by a little or by much (a line's end is first
// sought where the last line's length puts it, which may be in the next
// line or past this one's): each reads as target by target.
TEST_F(PlainLineRead, LinesOfChangingLengthsOneAfterAnother) {
  std::mt19937 random(20261218);
  const auto up_to = [&random](int most) {
    return std::uniform_int_distribution<int>(0, most)(random);
  };
  std::string data = "heading\n";
  constexpr int LINES = 300;
  for (int n = 0; n < LINES; ++n) {
    // Now and then a much shorter or longer line among lines of one length.
    const int widen = up_to(9) == 0 ? up_to(60) : up_to(2);
    std::string line = up_to(1) == 0 ? "'2011-01-01T00:06'" : "x";
    for (int i = 0; i < 10; ++i) {
      line += std::string(static_cast<std::size_t>(1 + (i == 3 ? widen : 0)), ' ');
      line += i < 6 ? std::to_string(up_to(12)) : "0." + std::to_string(up_to(999));
    }
    if (up_to(7) == 0) line += "  ";
    data += line + (up_to(5) == 0 ? "\r\n" : "\n");
  }
  data += "7\n";
  std::vector<std::string> statements(LINES + 1, "TIIIIIIRRRR");
  statements[0] = "";
  const std::vector<Statement> expected = read(data, statements);

  for (const NumberTargets targets : BOTH_TARGETS) {
    SCOPED_TRACE(targets == AS_VALUES ? "numbers as values" : "numbers as texts");
    open_data(data);
    std::vector<Statement> plain = {run_statement(1, "")};
    int taken = 0;
    for (int n = 0; n < LINES; ++n) {
      Record r;
      tolvane::ReadStatement st = tolvane::begin_read(11, 2 + n);
      if (read_plain_record(st, r, targets)) {
        ++taken;
      } else {
        tolvane::read_item(st, r.text);
        for (int32_t& t : r.time) tolvane::read_item(st, t);
        for (double& v : r.reals) tolvane::read_item(st, v);
      }
      tolvane::end_read(st);
      plain.push_back(r.values());
    }
    close_data();
    EXPECT_EQ(taken, LINES);
    EXPECT_EQ(plain, expected);
  }
}

TEST_F(PlainLineRead, QuotedFormsAndLineEndsAtTheEdgesOfTheCommonOnes) {
  const std::string values = " 2011 1 1 0 6 0 1 2 3 4\n";
  const std::vector<std::string> lines = {
      "'a'" + values,
      "\"a\"" + values,
      "'a\"b'" + values,
      "\"a'b\"" + values,
      "'a''b'" + values,
      "'a'b" + values,
      "'a'!" + values,
      "'a'!b" + values,
      "'a\rb'" + values,
      "'a\r\nb'" + values,
      "'a\nb'" + values,
      "'" + std::string(40, 'q') + "'" + values,
      "'a'\t2011 1 1 0 6 0 1 2 3 4\n",
      "'unclosed" + values,
      "''" + values,
      "'a'\n",
      // Unquoted texts: an asterisk makes leading digits a repeat count, a
      // control byte other than a tab is one of the text's characters.
      "ab*c" + values,
      "20*x" + values,
      "2011-01-01T00:06*" + values,
      "a\x01b" + values,
      "a\x1f" + values,
      "\x01a" + values,
      "\x1f" + values,
      "*a" + values,
      "*" + values,
      "\x7f" + std::string(15, 'a') + "*" + values,
      "\x80\xff" + values,
      "a'b" + values,
      "a\"" + values,
      "2011-01-01T00:06:00.000+00:00" + values,
      // What follows the last value: a lone CR may end the record early.
      "'a' 1 2 3 4 5 6 1 2 3 4\r\n",
      "'a' 1 2 3 4 5 6 1 2 3 4 \r\rX\n",
      "'a' 1 2 3 4 5 6 1 2 3 4\r\r\n",
      "'a' 1 2 3 4 5 6 1 2 3 4\r\r\r\n",
      "'a' 1 2 3 4 5 6 1 2 3 4 \rx\n",
      "'a' 1 2 3 4 5 6 1 2 3 4, \r\rx\n",
      "'a' 1 2 3 4 5 6 1 2 3 4 / \r\r\n",
      "'a' 1 2 3 4 5 6 1 2 3 4 x \r\r\n",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    expect_same_outcome("heading\n" + line + "7\n8\n9\n");
  }
}

// Lines are measured sixteen bytes at a time: gaps, unquoted texts and
// numbers of every length around one, two and three such blocks, at each
// value's place, read at once or left to the targets, read as target by
// target.
TEST_F(PlainLineRead, RunsOfEveryLengthAroundABlock) {
  const std::vector<std::string> values = {
      "2011-01-01T00:06", "2011", "1", "1", "0", "6", "0", "0.6138", "6.0153", "8.56", "-0.142"};
  const auto line_with = [&values](std::size_t k, const std::string& value,
                                   const std::string& gap) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) line += i == k || i == k + 1 ? gap : " ";
      line += i == k ? value : values[i];
    }
    return line;
  };
  for (std::size_t length = 1; length <= 40; ++length) {
    const std::string digits = std::string(length - 1, '1') + "7";
    const std::string blanks(length, ' ');
    std::string tabs_and_blanks;
    for (std::size_t i = 0; i < length; ++i) tabs_and_blanks += i % 3 == 1 ? '\t' : ' ';
    const std::string cases[][2] = {
        {std::string(length, 'x'), " "},  // an unquoted text
        {digits, " "},
        {"-" + digits, " "},
        {"+" + digits, " "},
        {digits + ".5", " "},
        {"-0." + digits, " "},
        {"." + digits, " "},
        {digits + ".", " "},
        {"4", blanks},
        {"4", tabs_and_blanks},
        {"4", blanks + "," + blanks},
        {"4", blanks + ";"},
        {"4", ";" + tabs_and_blanks},
        {"4", blanks + ",,"},
        {"4", "," + blanks + ","},
    };
    for (const auto& [value, gap] : cases) {
      for (std::size_t k :
           {std::size_t{0}, std::size_t{1}, std::size_t{6}, std::size_t{7}, std::size_t{10}}) {
        const std::string line = line_with(k, value, gap);
        SCOPED_TRACE(line);
        expect_same_outcome("heading\n" + line + "\n7\n8\n9\n");
      }
    }
  }
}

// The usual record, not taken at once where its line end is not in the
// buffer yet: at the end of the data, and across a refill at every byte.
TEST_F(PlainLineRead, LineEndBeyondTheBuffer) {
  const std::string record = "'2011-01-01T00:06' 2011  1  1  0  6 0  0.6138  6.0153  8.56  -0.142";
  {
    SCOPED_TRACE("no line end before the end of the data");
    const std::string data = "heading\n" + record;
    const PlainRead plain = read_plain(data, false);
    EXPECT_FALSE(plain.taken);
    EXPECT_EQ(plain.statements.front(), read(data, {"", "TIIIIIIRRRR"}).back());
  }
  const std::size_t buffer = tolvane::FILE_BUFFER_SIZE;
  {
    // The second fill is short: past its end the buffer still holds the
    // first fill's lines, whose line ends are no part of the data. The
    // last skipped line straddles the two fills, so the record is in the
    // buffer when its statement starts.
    SCOPED_TRACE("an earlier fill's line ends past the end of the data");
    std::string data;
    while (data.size() + 8 < buffer) data += "1234567\n";
    data += "straddling line\n";
    const auto skipped = static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
    data += record;
    open_data(data);
    for (std::size_t i = 0; i < skipped; ++i) run_statement(1, "");
    Record r;
    tolvane::ReadStatement st = tolvane::begin_read(11, 2);
    EXPECT_FALSE(tolvane::read_plain_line(st, r.text, r.time[0], r.time[1], r.time[2], r.time[3],
                                          r.time[4], r.time[5], r.reals[0], r.reals[1], r.reals[2],
                                          r.reals[3]));
    tolvane::read_item(st, r.text);
    for (int32_t& t : r.time) tolvane::read_item(st, t);
    for (double& v : r.reals) tolvane::read_item(st, v);
    tolvane::end_read(st);
    close_data();
    EXPECT_EQ(r.values(), read("heading\n" + record, {"", "TIIIIIIRRRR"}).back());
  }
  // In every form, with either line end: taken where its LF is in the
  // buffer with room for a block after it, and the same as target by target
  // wherever the refill falls.
  const std::string forms[] = {
      record + "\n",
      record + "\r\n",
      "2011-01-01T00:06,2011,1,1,0,6,0,0.6138,6.0153,8.56,-0.142\r\n",
      "2011-01-01T00:06\t2011\t1\t1\t0\t6\t0\t1.5e3\t6.0153\t8.56\t-0.142\n",
      "2011-01-01T00:06 ; 2011 ; 1 ; 1 ; 0 ; 6 ; 0 ; 0.6138 ; 6.0153 ; 8.56 ; -0.142\n",
      "2011-01-01T00:06      2011         1         1         0         6         0    0.6138"
      "    6.0153      8.56    -0.142\n",
  };
  for (const std::string& line : forms) {
    const std::size_t room = tolvane::detail::BLOCK_ROOM;
    for (std::size_t first = buffer - line.size() - room - 2; first <= buffer; ++first) {
      SCOPED_TRACE(line + "starts at byte " + std::to_string(first));
      const std::string data =
          std::string(first - 1, 'h') + "\n" + line + "7\n" + std::string(buffer, 'z');
      open_data(data);
      run_statement(1, "");
      const std::vector<Statement> expected = {run_statement(2, "TIIIIIIRRRR"),
                                               run_statement(3, "I")};
      close_data();
      const std::size_t lf = first + line.size() - 1;
      for (const GapForm form : GAP_FORMS) {
        const PlainRead plain = read_plain(data, true, AS_VALUES, form);
        EXPECT_EQ(plain.taken, lf + room <= buffer) << form_name(form);
        ASSERT_EQ(plain.statements, expected) << form_name(form);
      }
    }
  }
}

// Each construct that only the targets take, and gaps that go on where
// the line's usual gap ends, at every value's place of a record with each
// usual gap: the record reads the same (or fails the same) as target by
// target.
TEST_F(PlainLineRead, RareConstructsAtEveryValuePosition) {
  const std::vector<std::string> values = {
      "'2011-01-01T00:06'", "2011", "1", "1", "0", "6", "0", "0.6138", "6.0153", "8.56", "-0.142"};
  const std::vector<std::string> constructs = {
      "",        // a null value
      "/",       // the rest of the record keeps its values
      "1*7",     // a repeat count
      "2*",      // a repeated null value
      "3*2",     // a repeat count over the next targets
      "'a''b'",  // a doubled delimiter
      "'a'!",    // an exclamation mark after quotes
      "7\r",     // a lone CR after the value
      "7\n",     // the record goes on over the line end
      "'a\nb'",  // a line end inside quotes
      "7,,",     // a null value after it
      "0*1",     // a zero repeat count
      "\t7",     // the gap before it goes on past its blanks
      ", 7",     // and past a comma
  };
  for (const char* gap : {" ", ",", "     ", ", ", " ; ", "  ,   ", "\t  "}) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      for (const std::string& construct : constructs) {
        std::string line;
        for (std::size_t i = 0; i < values.size(); ++i) {
          if (i > 0) line += gap;
          line += i == k ? construct : values[i];
        }
        SCOPED_TRACE(line);
        expect_same_outcome("heading\n" + line + "\n7\n8\n9\n");
      }
    }
  }
}

}  // namespace
}  // namespace tolvane_test
