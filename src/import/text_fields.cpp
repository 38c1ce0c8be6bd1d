/*
 * Cuts source lines into fields or words and turns those into numbers, times, unit conversions and
 * station names. The splitters return views, not copies, so the line and the unquoting buffer must
 * outlive the fields. The parsers accept a text only as a whole: anything left over makes them
 * return false. Both date readers check the layout by position, then leave the calendar check and
 * the sum to civil_seconds.
 */
#include "text_fields.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tolvane::import {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Exactly `count` digits at `text[at]`, as a number.
bool fixed_digits(std::string_view text, std::size_t at, std::size_t count, std::int64_t& out) {
  // The bounds are checked here, so callers may ask for digits past the end of a text. On false
  // `out` may hold a partial number.
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// An empty line gives one empty field, and a trailing comma gives an empty last one. On false
// `fields` holds only what came before the fault.
bool split_csv(std::string_view line, std::vector<std::string_view>& fields,
               std::string& unquoted) {
  fields.clear();
  // Most lines hold no quote: their fields are the runs between commas,
  // found in one pass; a quote sends the line to the whole rule below.
  {
    const char* const data = line.data();
    const std::size_t size = line.size();
    std::size_t first = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= size; ++i) {
      // An imagined comma after the last byte closes the last field, so it needs no code of its
      // own: "a,b" is cut at 1 and at 3.
      const char c = i < size ? data[i] : ',';
      if (c == '"') {
        quoted = true;
        break;
      }
      if (c != ',') continue;
      std::string_view field(data + first, i - first);
      if (!field.empty() && (is_blank(field.front()) || is_blank(field.back()))) {
        field = trim(field);
      }
      fields.push_back(field);
      first = i + 1;
    }
    if (!quoted) return true;
    // Fields found before the quote are dropped, and the line is read again from its start.
    fields.clear();
  }
  unquoted.clear();
  // Quoted fields are copied out unquoted; reserve room so that views into
  // the copy stay valid as it grows.
  unquoted.reserve(line.size());
  std::size_t at = 0;
  while (true) {
    std::size_t first = at;
    while (first < line.size() && is_blank(line[first])) ++first;
    // A quote opens a quoted field only as its first byte after blanks; in ab"c it is an ordinary
    // byte.
    if (first < line.size() && line[first] == '"') {
      const std::size_t begin = unquoted.size();
      std::size_t i = first + 1;
      while (true) {
        if (i >= line.size()) return false;
        // Two quotes together stand for one and the field goes on; a single one closes it. So "a
        // ""b""" is read as a "b".
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            unquoted.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        unquoted.push_back(line[i++]);
      }
      while (i < line.size() && is_blank(line[i])) ++i;
      // Only blanks may stand between the closing quote and the comma or the line's end.
      if (i < line.size() && line[i] != ',') return false;
      // The buffer is shared by the line's quoted fields. This one runs from `begin` to the
      // present end, with its inner blanks kept.
      fields.push_back(std::string_view(unquoted).substr(begin));
      if (i >= line.size()) return true;
      at = i + 1;
      continue;
    }
    const std::size_t comma = line.find(',', at);
    if (comma == std::string_view::npos) {
      fields.push_back(trim(line.substr(at)));
      return true;
    }
    fields.push_back(trim(line.substr(at, comma - at)));
    // After a trailing comma `at` equals the line's length; the next round then adds an empty
    // field and returns.
    at = comma + 1;
  }
}

void split_blank(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t first = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    // Blanks at the end of the line leave an empty run, which is no word.
    if (i > first) words.push_back(line.substr(first, i - first));
  }
}

bool read_number(std::string_view text, double& value) {
  if (text.empty()) return false;
  // from_chars takes a minus sign but no plus, so a plus is stepped over.
  std::size_t skip = text[0] == '+' ? 1 : 0;
  // from_chars also takes "inf", "nan" and hexadecimal forms: only a digit
  // or a point may follow the sign.
  const std::size_t lead = text[0] == '-' ? 1 : skip;
  if (lead >= text.size() || !(is_digit(text[lead]) || text[lead] == '.')) return false;
  if (skip == 1 && text.size() > 1 && text[1] == '-') return false;
  const char* first = text.data() + skip;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text must be used: "1.5m" is refused, though `value` has already become 1.5, so it
  // must not be used after false.
  return error == std::errc() && end == last && std::isfinite(value);
}

bool civil_seconds(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                   std::int64_t minute, std::int64_t second, Seconds& time) {
  if (!imeds::valid_time(year, month, day, hour, minute, second)) return false;
  // For 1970-01-02 01:00:00 this is 1 * 86400 + 3600 = 90000. No time zone is applied.
  time = imeds::days_since_1970(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

bool read_date_and_time(std::string_view date, std::string_view clock, Seconds& time) {
  // `second` starts at 0 because a clock of five characters never sets it.
  std::int64_t year, month, day, hour, minute, second = 0;
  if (date.size() != 10 || !fixed_digits(date, 0, 4, year)) return false;
  const char separator = date[4];
  // Both separators must be the same: 2012-10/29 is refused.
  if ((separator != '-' && separator != '/') || date[7] != separator) return false;
  if (!fixed_digits(date, 5, 2, month) || !fixed_digits(date, 8, 2, day)) return false;
  if (clock.size() != 5 && clock.size() != 8) return false;
  if (!fixed_digits(clock, 0, 2, hour) || clock[2] != ':' || !fixed_digits(clock, 3, 2, minute)) {
    return false;
  }
  if (clock.size() == 8 && (clock[5] != ':' || !fixed_digits(clock, 6, 2, second))) return false;
  return civil_seconds(year, month, day, hour, minute, second, time);
}

bool read_date_time(std::string_view text, Seconds& time) {
  std::int64_t year, month, day, hour, minute, second = 0;
  // Sixteen characters reach from the year to the minutes, as in 2012-10-29T06:00, so the fixed
  // positions below are within the text.
  if (!fixed_digits(text, 0, 4, year) || text.size() < 16) return false;
  const char separator = text[4];
  if ((separator != '-' && separator != '/') || text[7] != separator) return false;
  if (!fixed_digits(text, 5, 2, month) || !fixed_digits(text, 8, 2, day)) return false;
  if (text[10] != ' ' && text[10] != 'T') return false;
  if (!fixed_digits(text, 11, 2, hour) || text[13] != ':' || !fixed_digits(text, 14, 2, minute)) {
    return false;
  }
  // `at` moves from 16 to 19 over ":30" and one further over 'Z'. It must then be at the end, so
  // an offset such as +01:00 is refused.
  std::size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!fixed_digits(text, at + 1, 2, second)) return false;
    at += 3;
  }
  if (at < text.size() && text[at] == 'Z') ++at;
  if (at != text.size()) return false;
  return civil_seconds(year, month, day, hour, minute, second, time);
}

bool conversion_to_variable(Variable variable, std::string_view unit,
                            imeds::UnitConversion& conversion) {
  // Words sources spell out for the units the IMEDS reader names.
  static constexpr std::string_view SPELLED[][2] = {
      {"meters", "m"}, {"meter", "m"},    {"metres", "m"},  {"metre", "m"},
      {"feet", "ft"},  {"foot", "ft"},    {"sec", "s"},     {"second", "s"},
      {"seconds", "s"}, {"centimeters", "cm"}, {"millimeters", "mm"},
  };
  // The loop need not stop at a match: no short word is itself in the spelled column, so a unit
  // changes at most once.
  for (const auto& [spelled, word] : SPELLED) {
    if (unit == spelled) unit = word;
  }
  const imeds::ValueUnit from = imeds::read_unit(unit);
  const imeds::ValueUnit to = imeds::read_unit(variable == VARIABLE_TP ? "s" : "m");
  return from.kind != imeds::UNIT_NONE && imeds::unit_conversion(from, to, conversion);
}

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const std::size_t dot = path.find_last_of('.');
  // A dot in first place is no extension: ".csv" stays whole, while "b.tar.gz" gives "b.tar".
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return path;
}

std::string digits_in_name(std::string_view path, std::size_t digits) {
  const std::string_view name = base_name(path);
  std::size_t i = 0;
  while (i < name.size()) {
    if (!is_digit(name[i])) {
      ++i;
      continue;
    }
    const std::size_t first = i;
    while (i < name.size() && is_digit(name[i])) ++i;
    // Runs are taken whole, so eight digits in a row do not match a wish for seven; the search
    // goes on after them.
    if (i - first == digits) return std::string(name.substr(first, digits));
  }
  return {};
}

// Does not use base_name: the dot is one of the separators here, so the extension is just another
// part to test.
std::string ndbc_station_in_name(std::string_view path) {
  std::string_view name = path;
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::size_t i = 0;
  // At the last part `end` is the name's length, and `i` then passes it by one, which ends the
  // loop.
  while (i <= name.size()) {
    std::size_t end = name.find_first_of("_-.", i);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(i, end - i);
    // "44013h2012": the station, 'h' and the year of a yearly file.
    if (part.size() == 10 && (part[5] == 'h' || part[5] == 'H')) {
      std::int64_t year = 0;
      // Without four digits after the 'h' the part stays ten long and fails the length test below.
      if (fixed_digits(part, 6, 4, year)) part = part.substr(0, 5);
    }
    if (part.size() == 5) {
      bool alphanumeric = true;
      bool digit = false;
      for (const char c : part) {
        alphanumeric = alphanumeric && std::isalnum(static_cast<unsigned char>(c)) != 0;
        digit = digit || is_digit(c);
      }
      // The digit keeps plain words out: in "buoys_44013.txt" the part "buoys" is passed over and
      // 44013 is found.
      if (alphanumeric && digit) {
        std::string out(part);
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // may hold.
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
      }
    }
    i = end + 1;
  }
  return {};
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Tabs and line ends are replaced too, while bytes from 0x80 up pass, which keeps UTF-8 text
    // whole.
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

}  // namespace tolvane::import
