/*
 * Looks findings up in one constant table whose rows stand in the order of the FindingKind enum,
 * so that a kind's number is also its row. Two of the functions go from a kind to its texts by
 * plain indexing, and the third goes back from a name to its kind by walking the rows. Nothing
 * here is written at run time, so the functions share no changing state and can be called in any
 * order. A new kind needs its enum value and its row at the same position, or the rows after it
 * answer for the wrong kinds.
 */
#include "finding_kinds.h"

namespace tolvane::check {
namespace {

// Both texts are views of string literals, which live as long as the program, so the views handed
// out below stay valid and own nothing. The table has its length from FINDING_KIND_COUNT: a row
// too many does not compile, but a row too few compiles and leaves the last kinds with empty
// texts.
struct KindText {
  std::string_view name;
  std::string_view consequence;
};

// What the usual IMEDS readers (a C++ viewer's readers, a MATLAB/Octave
// function, a Python script on pandas) were seen to do with each kind.
constexpr KindText KINDS[FINDING_KIND_COUNT] = {
    {"header-unusual",
     "readers skip the header lines whatever they hold, but a byte-order mark or a line "
     "without '%' shows the file was not written as IMEDS"},
    {"time-zone-not-utc",
     "readers take every time as written: a series not in UTC is shifted against a model "
     "that runs in UTC"},
    {"datum-differs",
     "readers compare water levels as written: series on different datums differ by the "
     "datums' offset"},
    {"station-missing",
     "a station of the list has no station line: the conversion stopped early or the file "
     "is not the list's"},
    {"records-missing",
     "a station has fewer or more records than its data file: the conversion stopped early "
     "or the file is not the list's"},
    {"conversion-stops",
     "the conversion of the list stops in this station: the files end with what it wrote "
     "before it stopped"},
    {"unreadable-line",
     "neither a station line nor a data line: readers stop there, or take it for a station "
     "and read the next lines as its records"},
    {"suspect-station",
     "three whole numbers right after data lines: the readers take a cut data line for a "
     "station with a numeric name"},
    {"control-byte",
     "readers take the byte as part of a word: a name or number holding it is read as "
     "written, but shows oddly or not at all"},
    {"tab-separator",
     "readers that split lines on blanks only (three of four for station lines, two of "
     "four for data lines) glue the words on either side of a tab"},
    {"identifier-blank",
     "readers split the station line on blanks: the name stops at the blank (a leading "
     "blank is dropped) and the coordinates come from the wrong words, or the read stops"},
    {"identifier-empty",
     "readers find two words where they expect three: one crashes, another refuses the file"},
    {"identifier-repeated",
     "readers that key stations by name keep one of the two series, or join them into one"},
    {"coordinate-not-finite",
     "readers turn NaN or infinite coordinates into 0.0 or NaN: the station lands off its "
     "place, and pairing by distance fails"},
    {"fields-touch",
     "with no blank between two fields, readers glue them: the value or a time field is "
     "taken from the wrong columns"},
    {"asterisks",
     "the number did not fit its field: readers take the seconds for the value, or the "
     "line for a station"},
    {"infinity", "two of three readers turn +Infinity or -Infinity into NaN or 0"},
    {"nan", "a missing value goes into the comparison as NaN"},
    {"empty-station",
     "a station without records before another one: the Python reader on pandas crashes "
     "on it"},
    {"empty-station-last",
     "a station without records at the end of a file is left without data fields by one "
     "reader"},
    {"invalid-date", "no such date or time: readers give it some other time, or stop"},
    {"year-beyond-pandas",
     "a year outside 1677 to 2262 does not fit pandas' time stamps: the Python reader on "
     "pandas crashes"},
    {"time-not-increasing",
     "the time goes back or repeats: series read as time-ordered are misaligned"},
    {"time-reversed",
     "every time of the station goes back (records newest first): series read as "
     "time-ordered run backwards"},
    {"gap", "records are missing here: a step over 1.5 times the station's usual step"},
    {"fill-value",
     "a missing or dry value written as a number: readers take it as a measurement and "
     "every statistic is wrong"},
    {"out-of-range",
     "a value outside the range the variable can take (a gross range test): readers take "
     "it as a measurement"},
    {"spike",
     "a value far from the mean of its neighbours (a spike test): most likely a bad "
     "reading, which readers take as a measurement"},
    {"suspect-zero",
     "an exact 0 between values farther from 0 than the spike threshold: a dropout written "
     "as zero, which readers take as a measurement"},
    {"flat-line",
     "the same value over many records and hours (a flat line test, zeros included): a "
     "stuck sensor or a dropout, which readers take as measurements"},
};

}  // namespace

// The index is not checked, so the kind must be a real one, below FINDING_KIND_COUNT. FINDING_GAP,
// for example, is 24 and picks the 25th row, "gap".
std::string_view finding_name(FindingKind kind) { return KINDS[kind].name; }

// The text is plain, not HTML: it holds quotes and apostrophes, and the page escapes it before
// writing it out.
std::string_view finding_consequence(FindingKind kind) { return KINDS[kind].consequence; }

// The match is exact, with case and blanks counting: "spike" gives FINDING_SPIKE, while "Spike"
// gives false. On false the caller's kind keeps the value it had, so the result has to be looked
// at before kind is used.
bool finding_kind_named(std::string_view name, FindingKind& kind) {
  for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
    if (KINDS[k].name == name) {
      // The cast is sound because k stays below FINDING_KIND_COUNT and the rows follow the enum's
      // order.
      kind = static_cast<FindingKind>(k);
      return true;
    }
  }
  return false;
}

}  // namespace tolvane::check
