// JSON from the CO-OPS data API, read as it streams past: the metadata
// object names the station and its position; each record of "data" (or
// "predictions") is a small object of texts, handed on as it is read, with
// the line it starts on. {"error": {"message": ...}} is the server's refusal.
#include <string>
#include <vector>

#include "../imeds/time_zone.h"
#include "sources.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

// Reads the JSON text in one forward pass with no tree built, so the sink gets each reading before
// the rest has been looked at. The cursor holds the parsing state: the helpers take it by
// reference, move it past what they accept and return false where the text does not fit.
// read_coops_json walks the outer object by key, sends metadata, errors and records through
// read_flat_object and passes over other values with skip_value. The station goes to the sink
// once, ahead of the first reading, and a later syntax failure does not take back readings already
// delivered.
struct Cursor {
  std::string_view bytes;
  std::size_t at = 0;
  std::uint64_t line = 1;
};

// Line numbers in messages depend on this function, as no other code here advances the count;
// white space must be passed through it and not by moving the position by hand.
void skip_space(Cursor& c) {
  while (c.at < c.bytes.size()) {
    const char ch = c.bytes[c.at];
    if (ch == '\n') {
      ++c.line;
    } else if (ch != ' ' && ch != '\t' && ch != '\r') {
      return;
    }
    ++c.at;
  }
}

// On a mismatch only white space has been consumed, so callers can try one character after
// another, such as a closing bracket and then a comma.
bool take(Cursor& c, char expected) {
  skip_space(c);
  if (c.at < c.bytes.size() && c.bytes[c.at] == expected) {
    ++c.at;
    return true;
  }
  return false;
}

bool peek(Cursor& c, char expected) {
  skip_space(c);
  return c.at < c.bytes.size() && c.bytes[c.at] == expected;
}

// A string; escapes other than \uXXXX are taken as the character they stand
// for (a \u escape becomes '?': no text the import uses holds one).
bool read_string(Cursor& c, std::string& out) {
  if (!take(c, '"')) return false;
  out.clear();
  while (c.at < c.bytes.size()) {
    const char ch = c.bytes[c.at++];
    if (ch == '"') return true;
    // An unescaped line break fails the string, so a forgotten closing quote does not swallow the
    // records that follow.
    if (ch == '\n') return false;
    if (ch != '\\') {
      out.push_back(ch);
      continue;
    }
    if (c.at >= c.bytes.size()) return false;
    const char escaped = c.bytes[c.at++];
    switch (escaped) {
      case 'n':
        out.push_back('\n');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'r':
      case 'b':
      case 'f':
        out.push_back(' ');
        break;
      case 'u':
        // The four characters are stepped over without a check that they are hexadecimal digits; a
        // surrogate pair, being two escapes, gives two question marks.
        if (c.at + 4 > c.bytes.size()) return false;
        c.at += 4;
        out.push_back('?');
        break;
      default:
        out.push_back(escaped);
    }
  }
  return false;
}

// A number, true, false or null as its text.
bool read_word(Cursor& c, std::string& out) {
  skip_space(c);
  const std::size_t first = c.at;
  while (c.at < c.bytes.size()) {
    const char ch = c.bytes[c.at];
    // This gathers characters and checks no grammar, so 1-2 passes as a word; whether a text is a
    // number is asked later, through read_number. The capital E is let in for exponents such as
    // 1E5.
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || ch == '-' || ch == '+' ||
          ch == '.' || ch == 'E')) {
      break;
    }
    ++c.at;
  }
  out.assign(c.bytes.substr(first, c.at - first));
  // Nothing gathered means the next character cannot start a value, such as the bracket after a
  // trailing comma.
  return !out.empty();
}

bool read_scalar(Cursor& c, std::string& out) {
  return peek(c, '"') ? read_string(c, out) : read_word(c, out);
}

// Declared ahead because skip_members and skip_value call each other.
bool skip_value(Cursor& c, int depth);

// Called with the opening bracket already consumed. The close is tested once before the loop,
// which admits an empty container; after a comma a further member is required, so [1,] fails.
bool skip_members(Cursor& c, char close, int depth) {
  std::string text;
  if (take(c, close)) return true;
  while (true) {
    if (close == '}' && (!read_string(c, text) || !take(c, ':'))) return false;
    if (!skip_value(c, depth + 1)) return false;
    if (take(c, close)) return true;
    if (!take(c, ',')) return false;
  }
}

bool skip_value(Cursor& c, int depth) {
  // Each nested container adds one to the depth. The limit bounds the recursion, so very deep
  // nesting ends as a syntax failure instead of exhausting the stack.
  if (depth > 64) return false;
  if (take(c, '{')) return skip_members(c, '}', depth);
  if (take(c, '[')) return skip_members(c, ']', depth);
  std::string text;
  return read_scalar(c, text);
}

// An object of scalar members, each handed to `member` (nested values are
// passed over).
template <typename Member>
bool read_flat_object(Cursor& c, Member member) {
  if (!take(c, '{')) return false;
  if (take(c, '}')) return true;
  // Both strings are reused for the next member, so the callback has to copy what it keeps. It is
  // called again for a repeated name, and with the plain assignments used below the last value
  // wins.
  std::string key, value;
  while (true) {
    if (!read_string(c, key) || !take(c, ':')) return false;
    if (peek(c, '{') || peek(c, '[')) {
      if (!skip_value(c, 1)) return false;
    } else {
      // The callback cannot tell a quoted value from a bare one: "1.2" and 1.2 reach it as the
      // same text.
      if (!read_scalar(c, value)) return false;
      member(key, value);
    }
    if (take(c, '}')) return true;
    if (!take(c, ',')) return false;
  }
}

// The quality flags "O,F,R,L" (or "I,L" of hourly heights): any set after
// the first, which counts samples and flags nothing.
bool any_flag_set(std::string_view flags) {
  // With 1,0,0,1 the leading 1 is item 0 and is ignored, while the last 1 is item 3 and makes the
  // result true; 12,0,0,0 gives false, as does an empty text.
  std::size_t item = 0;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == ',') {
      ++item;
    } else if (item > 0 && flags[i] != '0' && flags[i] != ' ') {
      return true;
    }
  }
  return false;
}

}  // namespace

SourceResult read_coops_json(std::string_view bytes, const SourceOptions& options,
                             SourceSink& sink) {
  SourceResult result;
  Cursor c{bytes};
  // A UTF-8 byte order mark is not JSON white space and would make the first take fail.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") c.at = 3;
  const char* const expected_json =
      "expected JSON of the CO-OPS data API, {\"metadata\": ..., \"data\": [...]} or "
      "{\"predictions\": [...]}";
  if (!take(c, '{')) {
    fail_source(result, c.line, expected_json);
    return result;
  }
  StationStart start;
  // Fallbacks from the file's name, for a text without metadata; an id read from the metadata
  // replaces them.
  start.identifier = digits_in_name(options.path, 7);
  if (start.identifier.empty()) start.identifier = std::string(base_name(options.path));
  SourceFacts facts;
  facts.site = "NOAA";
  facts.variables = variable_bit(VARIABLE_WATLEV);
  bool station_said = false;
  bool records_seen = false;
  std::string key;
  Reading reading;
  reading.carried = variable_bit(VARIABLE_WATLEV);
  const auto syntax = [&]() {
    fail_source(result, c.line, "expected JSON: the text stops making sense here");
    return result;
  };
  // An empty object is caught here because the loop starts by requiring a key; it gets the message
  // on the expected content instead of the syntax one.
  if (take(c, '}')) {
    fail_source(result, c.line, expected_json);
    return result;
  }
  while (true) {
    if (!read_string(c, key) || !take(c, ':')) return syntax();
    if (key == "metadata") {
      // The sink has been given the station by then, so an identifier or position found later
      // could no longer reach it.
      if (records_seen) {
        fail_source(result, c.line, "expected the metadata before the records");
        return result;
      }
      std::string latitude, longitude;
      const std::uint64_t line = c.line;
      if (!read_flat_object(c, [&](const std::string& name, const std::string& value) {
            if (name == "id") start.identifier = value;
            if (name == "lat") latitude = value;
            if (name == "lon") longitude = value;
          })) {
        return syntax();
      }
      start.line = line;
      double v = 0;
      if (!latitude.empty() && read_number(latitude, v)) start.latitude = v;
      if (!longitude.empty() && read_number(longitude, v)) start.longitude = v;
      // An absent position is accepted, but one that is given and cannot be read fails the file.
      if ((!latitude.empty() && !start.latitude) || (!longitude.empty() && !start.longitude)) {
        fail_source(result, line, "expected the metadata's lat and lon as numbers");
        return result;
      }
    } else if (key == "error") {
      std::string message;
      const std::uint64_t line = c.line;
      if (!read_flat_object(c, [&](const std::string& name, const std::string& value) {
            if (name == "message") message = value;
          })) {
        return syntax();
      }
      fail_source(result, line, "the server answered with an error: " + printable(message));
      return result;
    } else if (key == "data" || key == "predictions") {
      records_seen = true;
      // Keeps a second list in the same object, say predictions after data, from opening the
      // station again. An empty list still opens it.
      if (!station_said) {
        station_said = true;
        if (!sink.station(facts, start)) {
          result.stopped = true;
          return result;
        }
      }
      if (!take(c, '[')) return syntax();
      if (!take(c, ']')) {
        while (true) {
          // Made anew for each record, so an absent member reads as empty and not as the previous
          // record's value.
          std::string t, v, f;
          // Moves to the opening brace first, so the line noted is the record's own and not that
          // of the comma before it.
          skip_space(c);
          const std::uint64_t line = c.line;
          bool has_time = false;
          if (!read_flat_object(c, [&](const std::string& name, const std::string& value) {
                if (name == "t") {
                  t = value;
                  has_time = true;
                }
                if (name == "v") v = value;
                if (name == "f") f = value;
              })) {
            return syntax();
          }
          bool good = true;
          if (!has_time || !read_date_time(t, reading.time)) {
            good = meet_bad_line(options, result, line,
                                 "a record with a time \"t\": \"YYYY-MM-DD HH:MM\"");
            if (!good) return result;
          } else {
            reading.line = line;
            reading.missing = 0;
            if (options.utc_offset) {
              reading.time = imeds::local_to_utc(reading.time, *options.utc_offset);
            }
            if (v.empty() || v == "-") {
              reading.missing = variable_bit(VARIABLE_WATLEV);
            } else if (!read_number(v, reading.values[VARIABLE_WATLEV])) {
              if (!meet_bad_line(options, result, line, "a number or nothing as \"v\"")) {
                return result;
              }
              // A flag and not a continue, because the comma or closing bracket after this record
              // still has to be consumed.
              good = false;
            }
            reading.flagged = any_flag_set(f);
            if (good && !sink.reading(reading)) {
              result.stopped = true;
              return result;
            }
          }
          if (take(c, ']')) break;
          if (!take(c, ',')) return syntax();
        }
      }
    } else if (!skip_value(c, 1)) {
      return syntax();
    }
    if (take(c, '}')) break;
    if (!take(c, ',')) return syntax();
  }
  // Anything but white space after the outer object fails the file, even though its readings have
  // been handed on by now.
  skip_space(c);
  if (c.at != bytes.size()) return syntax();
  if (!records_seen) fail_source(result, 0, expected_json);
  return result;
}

}  // namespace tolvane::import
