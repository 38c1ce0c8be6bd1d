#include "body_line.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

struct UnusualBytes {
  bool has_tab = false;
  int control_column = 0;  // 1-based, 0 if none
};

// Tabs and control bytes are rare: sixteen bytes at a time are tested for
// any byte below 0x20 or 0x7F, and the line is looked at byte by byte only
// from the first block holding one.
UnusualBytes unusual_bytes(std::string_view line) {
  UnusualBytes found;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i highest_control = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  for (; i + 16 <= line.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highest_control), bytes);
    if (_mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(bytes, del))) != 0) break;
  }
#endif
  for (; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == '\t') {
      found.has_tab = true;
    } else if ((byte < 0x20 || byte == 0x7F) && found.control_column == 0) {
      found.control_column = static_cast<int>(i + 1);
    }
  }
  return found;
}

}  // namespace

int control_byte_column(std::string_view line) { return unusual_bytes(line).control_column; }

namespace detail {

void read_body_line_by_words(std::string_view line, BodyLine& out,
                             std::vector<std::string_view>& words) {
  out.in_columns = false;
  out.unreadable.clear();
  const UnusualBytes unusual = unusual_bytes(line);
  out.has_tab = unusual.has_tab;
  out.control_column = unusual.control_column;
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

}  // namespace detail

}  // namespace tolvane::imeds
