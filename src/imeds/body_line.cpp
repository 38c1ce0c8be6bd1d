#include "body_line.h"

namespace tolvane::imeds {
namespace {

bool is_number_word(std::string_view word) {
  ValueShape shape{};
  double value = 0;
  return read_real_word(word, shape, value);
}

bool is_integer_word(std::string_view word) {
  std::int64_t value = 0;
  return read_integer_word(word, value);
}

// Seven number words whose time fields are not all integers: the first such
// field, named, as the reason.
std::string fractional_time_field(const std::vector<std::string_view>& words) {
  for (int field = 0; field < TIME_FIELD_COUNT; ++field) {
    const std::string_view word = words[static_cast<std::size_t>(field)];
    if (!is_integer_word(word)) {
      return "the " + std::string(field_name(field)) + " '" + std::string(word) +
             "' is not a whole number";
    }
  }
  return "7 fields, yet not a data line";
}

bool read_station(const std::vector<std::string_view>& words, StationLine& out) {
  const std::size_t n = words.size();
  if (n < 2) return false;
  ValueShape shape{};
  if (!read_real_word(words[n - 2], shape, out.latitude) || shape == VALUE_ASTERISKS ||
      !read_real_word(words[n - 1], shape, out.longitude) || shape == VALUE_ASTERISKS) {
    return false;
  }
  out.identifier = {};
  if (n > 2) {
    const char* from = words.front().data();
    const char* to = words[n - 3].data() + words[n - 3].size();
    out.identifier = std::string_view(from, static_cast<std::size_t>(to - from));
  }
  out.words = n;
  out.integer_words = true;
  for (const std::string_view word : words) {
    if (!is_integer_word(word)) out.integer_words = false;
  }
  return true;
}

}  // namespace

int control_byte_column(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return static_cast<int>(i + 1);
  }
  return 0;
}

void read_body_line(std::string_view line, BodyLine& out, std::vector<std::string_view>& words) {
  out.in_columns = false;
  out.unreadable.clear();
  out.has_tab = line.find('\t') != std::string_view::npos;
  out.control_column = control_byte_column(line);
  if (read_record_columns(line, out.record)) {
    out.kind = LINE_RECORD;
    out.in_columns = true;
    return;
  }
  split_words(line, words);
  if (words.empty()) {
    out.kind = LINE_BLANK;
    return;
  }
  if (read_record_words(words, out.record)) {
    out.kind = LINE_RECORD;
    return;
  }
  bool all_numbers = true;
  for (const std::string_view word : words) {
    if (!is_number_word(word)) {
      all_numbers = false;
      break;
    }
  }
  // Numbers alone make a station line only as three words (a numeric
  // identifier and two coordinates) or two (no identifier); any other count
  // is a data line with fields missing or too many.
  const std::size_t count = words.size();
  if (all_numbers && count == static_cast<std::size_t>(RECORD_FIELD_COUNT)) {
    out.kind = LINE_UNREADABLE;
    out.unreadable = fractional_time_field(words);
    return;
  }
  if (all_numbers && (count == 1 || count > 3)) {
    out.kind = LINE_UNREADABLE;
    out.unreadable = std::to_string(count) + (count == 1 ? " field" : " fields") +
                     ", a data line needs " + std::to_string(RECORD_FIELD_COUNT);
    return;
  }
  if (read_station(words, out.station)) {
    out.kind = LINE_STATION;
    return;
  }
  out.kind = LINE_UNREADABLE;
  out.unreadable = "neither a station line nor a data line";
}

}  // namespace tolvane::imeds
