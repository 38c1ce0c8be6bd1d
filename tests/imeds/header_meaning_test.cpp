// What a header means: time zones as offsets, units and their conversion,
// the unit's two places in a header, datums, and fill values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "imeds/fill_values.h"
#include "imeds/header_meaning.h"
#include "imeds/time_zone.h"
#include "imeds/value_unit.h"

namespace tolvane::imeds {
namespace {

// Offsets are signed seconds, negative west of UTC.
constexpr Seconds HOUR = 3600;

TEST(TimeZone, OffsetsByName) {
  // The optional keeps an unknown zone apart from an offset of zero, which is a valid answer.
  const std::vector<std::pair<const char*, std::optional<Seconds>>> cases = {
      {"UTC", 0},
      {"utc", 0},
      {"GMT", 0},
      {"Z", 0},
      {"UTC+0", 0},
      {"UTC+00:00", 0},
      {"GMT-0", 0},
      {"UTC+0000", 0},
      {"UTC-05:00", -5 * HOUR},
      {"UTC+5:30", std::nullopt},  // hours of one digit take no minutes
      {"UTC+05:30", 5 * HOUR + 30 * 60},
      {"UTC-0930", -(9 * HOUR + 30 * 60)},
      {"GMT+10", 10 * HOUR},
      {"gmt-3", -3 * HOUR},
      {"EST", -5 * HOUR},
      {"EDT", -4 * HOUR},
      {"CST", -6 * HOUR},
      {"cdt", -5 * HOUR},
      {"MST", -7 * HOUR},
      {"MDT", -6 * HOUR},
      {"PST", -8 * HOUR},
      {"PDT", -7 * HOUR},
      {"AKST", -9 * HOUR},
      {"AKDT", -8 * HOUR},
      {"HST", -10 * HOUR},
      // Unknown: local standard time of no stated place, other names, bad offsets.
      {"LST", std::nullopt},
      {"CET", std::nullopt},
      {"600", std::nullopt},
      {"", std::nullopt},
      {"UTC+15", std::nullopt},
      {"UTC+01:60", std::nullopt},
      {"UTC+", std::nullopt},
      {"UTC5", std::nullopt},
      {"UTC+1:00", std::nullopt},
      {"ESTX", std::nullopt},
  };
  for (const auto& [zone, offset] : cases) {
    EXPECT_EQ(zone_offset(zone), offset) << zone;
    // An empty optional never equals Seconds{0}, so for an unknown zone this expects false, and
    // for every spelling of a zero offset, such as GMT-0, true.
    EXPECT_EQ(is_utc(zone), offset == Seconds{0}) << zone;
  }
  // 12:00 CST is 18:00 UTC.
  EXPECT_EQ(local_to_utc(12 * HOUR, *zone_offset("CST")), 18 * HOUR);
  EXPECT_EQ(offset_text(-6 * HOUR), "-06:00");
  EXPECT_EQ(offset_text(5 * HOUR + 30 * 60), "+05:30");
  EXPECT_EQ(offset_text(0), "+00:00");
}

TEST(ValueUnit, KnownUnitsAndOthers) {
  // A known unit is found in either case and its text comes back in small letters. Any other word
  // keeps its own text as UNIT_OTHER, so "feet" is not taken for "ft", and an empty word is
  // UNIT_NONE rather than UNIT_OTHER.
  const std::vector<std::tuple<const char*, UnitKind, const char*>> cases = {
      {"m", UNIT_M, "m"},     {"M", UNIT_M, "m"},          {"cm", UNIT_CM, "cm"},
      {"mm", UNIT_MM, "mm"},  {"ft", UNIT_FT, "ft"},       {"FT", UNIT_FT, "ft"},
      {"s", UNIT_S, "s"},     {"m/s", UNIT_OTHER, "m/s"},  {"feet", UNIT_OTHER, "feet"},
      {"", UNIT_NONE, ""},
  };
  for (const auto& [word, kind, text] : cases) {
    const ValueUnit unit = read_unit(word);
    EXPECT_EQ(unit.kind, kind) << word;
    EXPECT_EQ(unit_text(unit), text) << word;
  }
}

// The expected values are the exact products rounded to the nearest double
// (worked with exact fractions): 3 × 0.3048 = 0.9144, where a product with
// the double nearest 0.3048 gives 0.9144000000000001.
TEST(ValueUnit, ConversionRoundsTheExactProductOnce) {
  struct Case {
    const char* from;
    const char* to;
    double value;
    double expected;
  };
  // The last four rows convert a unit to itself and must return the value unchanged, even for a
  // word that is no known unit and for no unit at all.
  const std::vector<Case> cases = {
      {"ft", "m", 3.0, 0.9144},
      {"ft", "m", 11.0, 3.3528},
      {"ft", "m", -1.727, -0.5263896},
      {"m", "ft", 0.3048, 1.0},
      {"m", "ft", 1.0, 3.2808398950131235},
      {"m", "ft", 2.605, 8.546587926509186},
      {"ft", "cm", 1.0, 30.48},
      {"cm", "ft", 1.0, 0.03280839895013123},
      {"cm", "m", 7.0, 0.07},
      {"mm", "m", 123.4, 0.12340000000000001},
      {"m", "mm", 1.5, 1500.0},
      {"m", "m", 2.605, 2.605},
      {"s", "s", 9.5, 9.5},
      {"knots", "knots", 4.0, 4.0},
      {"", "", 4.0, 4.0},
  };
  for (const Case& c : cases) {
    UnitConversion conversion;
    ASSERT_TRUE(unit_conversion(read_unit(c.from), read_unit(c.to), conversion))
        << c.from << " to " << c.to;
    // The comparison is exact, with no tolerance, so a result one rounding step away, such as
    // 0.9144000000000001 for 3 ft, fails.
    EXPECT_EQ(convert_value(conversion, c.value), c.expected) << c.from << " to " << c.to;
  }
  UnitConversion ft_to_m;
  ASSERT_TRUE(unit_conversion(read_unit("ft"), read_unit("m"), ft_to_m));
  // NaN equals nothing, itself included, so it needs isnan where the infinity below can be
  // compared directly.
  EXPECT_TRUE(std::isnan(convert_value(ft_to_m, std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(convert_value(ft_to_m, -std::numeric_limits<double>::infinity()),
            -std::numeric_limits<double>::infinity());

  // Between different units only lengths convert. Seconds, unknown words and a missing unit on one
  // side are refused; "ft" to "feet" fails because "feet" is UNIT_OTHER.
  const std::vector<std::pair<const char*, const char*>> refused = {
      {"m", "s"}, {"s", "ft"}, {"ft", "feet"}, {"m/s", "m"}, {"", "m"}, {"m", ""}, {"a", "b"},
  };
  for (const auto& [from, to] : refused) {
    UnitConversion conversion;
    EXPECT_FALSE(unit_conversion(read_unit(from), read_unit(to), conversion))
        << from << " to " << to;
  }
}

TEST(HeaderMeaning, SiteZoneDatumAndUnit) {
  struct Case {
    const char* label;
    std::vector<std::string> third_line;  // site, zone, datum, fourth word
    UnitKind unit;
    const char* unit_written;
  };
  // The unit in the label's parentheses wins over the fourth word: "watlev (ft)" followed by "m"
  // gives ft. Blanks inside the parentheses are dropped, and a parenthesis left open gives no
  // unit.
  const std::vector<Case> cases = {
      {"watlev (m)", {"ND_Tolvane", "UTC", "NAVD88"}, UNIT_M, "m"},
      {"watlev(ft)", {"NOAA", "CST", "MLLW"}, UNIT_FT, "ft"},
      {"watlev( cm )", {"NOAA", "UTC", "MSL"}, UNIT_CM, "cm"},
      {"watlev", {"NOAA", "UTC", "MSL", "m"}, UNIT_M, "m"},
      {"watlev (ft)", {"NOAA", "UTC", "MSL", "m"}, UNIT_FT, "ft"},  // the label first
      {"hs (m/s)", {"X", "UTC", "MSL"}, UNIT_OTHER, "m/s"},
      {"watlev", {"NOAA", "UTC", "MSL"}, UNIT_NONE, ""},
      {"watlev (", {"NOAA", "UTC", "MSL"}, UNIT_NONE, ""},
  };
  for (const Case& c : cases) {
    // A new Header for each case keeps the fourth word of one row from supplying a unit to a later
    // row that has none.
    Header header;
    header.label = c.label;
    header.site = c.third_line[0];
    header.time_zone = c.third_line[1];
    header.datum = c.third_line[2];
    // The rows hold three or four words; the size is tested first because indexing a vector past
    // its end is undefined.
    if (c.third_line.size() > 3) header.fourth_word = c.third_line[3];
    const HeaderMeaning meaning = header_meaning(header);
    EXPECT_EQ(meaning.site, c.third_line[0]) << c.label;
    EXPECT_EQ(meaning.time_zone, c.third_line[1]) << c.label;
    // The expected offset comes from zone_offset itself, whose results the time zone test pins to
    // fixed numbers.
    EXPECT_EQ(meaning.zone_offset, zone_offset(c.third_line[1])) << c.label;
    EXPECT_EQ(meaning.datum, c.third_line[2]) << c.label;
    EXPECT_EQ(meaning.unit.kind, c.unit) << c.label;
    EXPECT_EQ(meaning.unit.text, c.unit_written) << c.label;
  }
  // Read from the lines themselves: the viewer's four-word third line.
  Header header;
  std::string problem;
  ASSERT_TRUE(read_header_line(header, 1, "% IMEDS generic format - Water Level", problem));
  ASSERT_TRUE(read_header_line(header, 2, "% year month day hour min sec watlev", problem));
  // A tab and a double blank each separate words just as a single blank does. The label has no
  // parentheses, so the unit must come from the fourth word, m.
  ASSERT_TRUE(read_header_line(header, 3, "NOAA\tCST  MSL m", problem));
  const HeaderMeaning meaning = header_meaning(header);
  EXPECT_EQ(meaning.zone_offset, -6 * HOUR);
  EXPECT_EQ(meaning.datum, "MSL");
  EXPECT_EQ(meaning.unit.kind, UNIT_M);

  // Datums compare without regard to case but over their whole length: NAVD8 is only the beginning
  // of NAVD88 and must differ.
  EXPECT_TRUE(same_datum("MLLW", "mllw"));
  EXPECT_FALSE(same_datum("MLLW", "MSL"));
  EXPECT_FALSE(same_datum("NAVD88", "NAVD8"));
}

TEST(FillValues, DefaultsAddedAndReplaced) {
  const double huge = 1e30;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FillValues defaults;
  // Besides the listed values, any finite value of magnitude 1e30 or more is a fill value, so
  // 1e300 counts and 9.9999e29 does not.
  for (const double v : {-99999.0, -9999.0, -999.0, 9999.0, 99999.0, huge, -huge, 1e300}) {
    EXPECT_TRUE(is_fill_value(defaults, v)) << v;
  }
  // The list has no symmetry to rely on: -999 is a fill value, 999 is not. Infinities and NaN are
  // not fill values either, although an infinity exceeds the 1e30 bound.
  for (const double v : {-99999.5, -99998.0, 999.0, 0.0, 9.9999e29, inf, -inf, nan}) {
    EXPECT_FALSE(is_fill_value(defaults, v)) << v;
  }

  FillValues fills;
  std::string problem;
  // The first argument adds to the defaults, so -99999 and the 1e30 bound still hold beside 0 and
  // -888.5.
  ASSERT_TRUE(fill_values_from_options("0, -888.5", "", fills, problem)) << problem;
  for (const double v : {-99999.0, 0.0, -888.5, huge}) EXPECT_TRUE(is_fill_value(fills, v)) << v;
  // The second argument replaces everything, the 1e30 bound included: 1e30 is no longer a fill
  // value. `fills` still holds the previous result here, and none of it may remain.
  ASSERT_TRUE(fill_values_from_options("", "+0,-888.5", fills, problem)) << problem;
  for (const double v : {0.0, -888.5}) EXPECT_TRUE(is_fill_value(fills, v)) << v;
  for (const double v : {-99999.0, huge}) EXPECT_FALSE(is_fill_value(fills, v)) << v;
  // With both options empty the defaults return, whatever `fills` held before.
  ASSERT_TRUE(fill_values_from_options("", "", fills, problem));
  EXPECT_EQ(fills.values, FillValues{}.values);

  // A value already listed is not added again, nor is one repeated within the call: -99999 and the
  // second 1e20 drop out, and the new value goes at the end.
  add_fill_values(fills, {-99999.0, 1e20, 1e20});
  EXPECT_EQ(fills.values, (std::vector<double>{-99999, -9999, -999, 9999, 99999, 1e20}));

  // An empty piece between commas is an error, unlike an empty option, which counts as not given.
  // 1e999 is refused because it overflows a double. A blank after a comma is accepted above, but
  // one inside a number, as in "3 4", is not.
  const std::vector<std::tuple<const char*, const char*, const char*>> wrong = {
      {"1,x", "", "--fill-values: 'x' is not a number"},
      {"1,,2", "", "--fill-values: '' is not a number"},
      {"", "nan", "--fill-values-only: 'nan' is not a number"},
      {"", "1e999", "--fill-values-only: '1e999' is not a number"},
      {"", "+-3", "--fill-values-only: '+-3' is not a number"},
      {"", "3 4", "--fill-values-only: '3 4' is not a number"},
      {"1", "2", "--fill-values and --fill-values-only cannot be given together"},
  };
  for (const auto& [added, only, message] : wrong) {
    EXPECT_FALSE(fill_values_from_options(added, only, fills, problem)) << message;
    EXPECT_EQ(problem, message);
  }
}

}  // namespace
}  // namespace tolvane::imeds
