// What a header's time zone means: a fixed offset from UTC, or unknown. The
// zones readers meet in real files are UTC and its other names, a UTC or GMT
// offset written out, and the North American abbreviations, each taken as
// the fixed offset it names (EST is always -05:00, EDT always -04:00).
#pragma once

#include <optional>
#include <string_view>

#include "civil_time.h"

namespace tolvane::imeds {

// A zone by name and its offset: local time = UTC + offset.
struct NamedZone {
  std::string_view name;
  Seconds offset = 0;
};

inline constexpr NamedZone NAMED_ZONES[] = {
    {"UTC", 0},           {"GMT", 0},           {"Z", 0},             {"UT", 0},
    {"ZULU", 0},          {"EST", -5 * 3600},   {"EDT", -4 * 3600},   {"CST", -6 * 3600},
    {"CDT", -5 * 3600},   {"MST", -7 * 3600},   {"MDT", -6 * 3600},   {"PST", -8 * 3600},
    {"PDT", -7 * 3600},   {"AKST", -9 * 3600},  {"AKDT", -8 * 3600},  {"HST", -10 * 3600},
};

// The offset of a zone, without regard to case: a name of NAMED_ZONES, or
// "UTC" or "GMT" followed by a sign and hours, "+h", "+hh", "+hh:mm" or
// "+hhmm" (hours at most 14, minutes below 60). Nothing when unknown.
std::optional<Seconds> zone_offset(std::string_view zone);

// Whether a zone is UTC by another name or a zero offset: "UTC", "GMT", "Z",
// "UTC+0", "GMT-00:00".
bool is_utc(std::string_view zone);

// A time read in a zone of offset `offset`, as UTC.
constexpr Seconds local_to_utc(Seconds local, Seconds offset) { return local - offset; }

// "+00:00", "-06:00", "+05:30".
std::string offset_text(Seconds offset);

}  // namespace tolvane::imeds
