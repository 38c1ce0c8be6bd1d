#include "check/check.h"

namespace tolvane_check {
namespace {

struct KindText {
  std::string_view name;
  std::string_view consequence;
};

// What the usual IMEDS readers were seen to do with each kind of line.
constexpr KindText KINDS[FINDING_KIND_COUNT] = {
    {"identifier-blank",
     "readers split the station line on blanks: the name stops at the blank and the "
     "coordinates come from the wrong words, or the read stops"},
    {"identifier-empty",
     "readers find two words where they expect three: one crashes, another refuses the file"},
    {"fields-touch",
     "with no blank between two fields, readers glue them: the value or a time field is "
     "taken from the wrong columns"},
    {"asterisks",
     "the number did not fit its field: readers take the seconds for the value, or the "
     "line for a station"},
    {"infinity", "two of three readers turn +Infinity or -Infinity into NaN or 0"},
    {"nan", "a missing value goes into the comparison as NaN"},
    {"time-not-increasing",
     "the time goes back or repeats: series read as time-ordered are misaligned"},
    {"gap", "records are missing here: a step over 1.5 times the station's usual step"},
    {"invalid-date", "no such date or time: readers give it some other time, or stop"},
    {"empty-station-last",
     "a station without records at the end of a file is left without data fields by one "
     "reader"},
    {"unreadable-line",
     "neither a station line nor a data line: readers stop there or read it as something "
     "else"},
};

}  // namespace

std::string_view finding_name(FindingKind kind) { return KINDS[kind].name; }

std::string_view finding_consequence(FindingKind kind) { return KINDS[kind].consequence; }

}  // namespace tolvane_check
