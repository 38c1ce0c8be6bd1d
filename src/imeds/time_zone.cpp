/*
 * Turns a zone's text into seconds from UTC and an offset back into text. A zone is looked up
 * among the fixed names first, then read as "UTC" or "GMT" with a written offset; anything else
 * gives no value, which is_utc counts as not UTC.
 */
#include "time_zone.h"

#include <cctype>
#include <string>

namespace tolvane::imeds {
namespace {

bool same_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values, so bytes above 127 are made unsigned first.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Takes only text that digits() has passed; written_offset gives it at most two digits, so it
// cannot overflow.
int number(std::string_view text) {
  int n = 0;
  for (const char c : text) n = n * 10 + (c - '0');
  return n;
}

// "+h", "+hh", "+hh:mm" or "+hhmm".
std::optional<Seconds> written_offset(std::string_view text) {
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const Seconds sign = text[0] == '-' ? -1 : 1;
  text.remove_prefix(1);
  std::string_view hours = text;
  std::string_view minutes;
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    hours = text.substr(0, colon);
    minutes = text.substr(colon + 1);
    // A colon calls for two digits on each side, so "+5:30" is refused.
    if (hours.size() != 2 || minutes.size() != 2) return std::nullopt;
  } else if (text.size() == 4) {
    hours = text.substr(0, 2);
    minutes = text.substr(2);
  } else if (text.size() > 2) {
    // Three digits could part as 5:30 or 53:0, so "+530" is refused.
    return std::nullopt;
  }
  if (!digits(hours) || (!minutes.empty() && !digits(minutes))) return std::nullopt;
  const int h = number(hours);
  const int m = minutes.empty() ? 0 : number(minutes);
  if (h > 14 || m > 59) return std::nullopt;
  // The sign covers the minutes too: "-03:30" is -(10800 + 1800) = -12600.
  return sign * (h * 3600 + m * 60);
}

}  // namespace

std::optional<Seconds> zone_offset(std::string_view zone) {
  for (const NamedZone& named : NAMED_ZONES) {
    if (same_without_case(zone, named.name)) return named.offset;
  }
  for (const std::string_view base : {"UTC", "GMT"}) {
    if (zone.size() > base.size() && same_without_case(zone.substr(0, base.size()), base)) {
      // The rest is not empty here, as the bare names were found in the table. A rest that is no
      // offset makes the zone unknown.
      return written_offset(zone.substr(base.size()));
    }
  }
  return std::nullopt;
}

bool is_utc(std::string_view zone) {
  const std::optional<Seconds> offset = zone_offset(zone);
  return offset && *offset == 0;
}

std::string offset_text(Seconds offset) {
  // The sign is split off first so that division and remainder work on a positive number: -12600
  // gives 3 and 30, hence "-03:30".
  const Seconds size = offset < 0 ? -offset : offset;
  const auto two = [](Seconds n) {
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) +
           static_cast<char>('0' + n % 10);
  };
  return (offset < 0 ? "-" : "+") + two(size / 3600) + ":" + two(size % 3600 / 60);
}

}  // namespace tolvane::imeds
