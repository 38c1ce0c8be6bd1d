#include "plain_record_line.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>

namespace tolvane::imeds::detail {
namespace {

std::uint64_t load8(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Eight bytes of digit values (0 to 9, the first the most significant) as
// one number.
std::uint64_t eight_digits(std::uint64_t digits) {
  digits = (digits * 2561) >> 8;                                    // 10 * 256 + 1: pairs
  digits = ((digits & 0x00FF00FF00FF00FFu) * 6553601) >> 16;        // 100 * 65536 + 1: fours
  return ((digits & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;  // 10000 * 2^32 + 1
}

constexpr std::uint64_t LOW_NIBBLES = 0x0F0F0F0F0F0F0F0Fu;

#if defined(__SSE2__)
struct ByteClasses {
  std::uint64_t blank = 0, digit = 0, minus = 0, point = 0;  // bit k: byte k
};

// The classes of one line's bytes 0 to 49.
ByteClasses classify_columns(const char* line) {
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i minus = _mm_set1_epi8('-');
  const __m128i point = _mm_set1_epi8('.');
  ByteClasses classes;
  // Bytes 0-15, 16-31, 32-47 and 34-49, of which 48 and 49 are taken.
  static constexpr int AT[4] = {0, 16, 32, 34};
  for (int block = 0; block < 4; ++block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + AT[block]));
    const __m128i value = _mm_sub_epi8(bytes, zero);
    const auto mask = [&](__m128i is) {
      auto bits = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(is)));
      return block < 3 ? bits << AT[block] : (bits >> 14) << 48;
    };
    classes.blank |= mask(_mm_cmpeq_epi8(bytes, blank));
    classes.digit |= mask(_mm_cmpeq_epi8(_mm_min_epu8(value, nine), value));
    classes.minus |= mask(_mm_cmpeq_epi8(bytes, minus));
    classes.point |= mask(_mm_cmpeq_epi8(bytes, point));
  }
  return classes;
}
#endif

bool is_gap(char c) { return c == ' ' || c == '\t'; }

// Passes blanks and tabs, eight at a time where the line holds eight more.
const char* pass_gap(const char* at, const char* end, bool& has_tab) {
  for (;;) {
    while (end - at >= 8) {
      const std::uint64_t other = load8(at) ^ 0x2020202020202020u;
      if (other == 0) {
        at += 8;
        continue;
      }
      at += __builtin_ctzll(other) / 8;
      break;
    }
    while (at < end && *at == ' ') ++at;
    if (at == end || *at != '\t') return at;
    has_tab = true;
    ++at;
  }
}

unsigned digit_at(const char* at) { return static_cast<unsigned char>(*at) - unsigned{'0'}; }

constexpr double POWERS_OF_TEN[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

bool read_plain_columns(std::string_view line, Record& out) {
#if defined(__SSE2__)
  const char* text = line.data();
  const ByteClasses c = classify_columns(text);
  constexpr std::uint64_t TIME_BYTES = (std::uint64_t{1} << TIME_FIELDS_WIDTH) - 1;
  constexpr std::uint64_t FIELD_FIRSTS = 0x041041041u;  // bytes 0, 6, ... 30
  constexpr std::uint64_t FIELD_LASTS = FIELD_FIRSTS << 5;
  constexpr std::uint64_t INTEGER_PART = std::uint64_t{0x1FF} << 36;  // bytes 36 to 44
  constexpr std::uint64_t POINT = std::uint64_t{1} << 45;
  constexpr std::uint64_t DECIMALS = std::uint64_t{0xF} << 46;
  static_assert(DATA_LINE_WIDTH == 50 && TIME_FIELD_WIDTH == 6 && VALUE_DECIMALS == 4,
                "the masks follow the layout");
  // Time fields: blanks then digits, the last byte a digit.
  const std::uint64_t time_blanks = c.blank & TIME_BYTES;
  if (((time_blanks | c.digit) & TIME_BYTES) != TIME_BYTES ||
      (time_blanks & ~((time_blanks << 1) | FIELD_FIRSTS)) != 0 ||
      (c.digit & FIELD_LASTS) != FIELD_LASTS) {
    return false;
  }
  // The value: blanks, an optional minus, digits to byte 44, the point, four
  // decimals.
  const std::uint64_t lead = (c.blank | c.minus) & INTEGER_PART;
  const std::uint64_t sign = c.minus & INTEGER_PART;
  if (((lead | c.digit) & INTEGER_PART) != INTEGER_PART ||
      (lead & ~((lead << 1) | (std::uint64_t{1} << 36))) != 0 ||
      (sign != 0 && sign != (lead & ~(lead >> 1))) || (c.digit & (std::uint64_t{1} << 44)) == 0 ||
      (c.point & POINT) == 0 || (c.digit & DECIMALS) != DECIMALS) {
    return false;
  }
  out.asterisk_fields = 0;
  for (int field = 0; field < TIME_FIELD_COUNT; ++field) {
    // The field's six bytes after two zero digits; blanks count as zeros.
    const std::uint64_t digits = (load8(text + field * TIME_FIELD_WIDTH) << 16) & LOW_NIBBLES;
    out.time[static_cast<std::size_t>(field)] = static_cast<std::int64_t>(eight_digits(digits));
  }
  // Bytes 37 to 44 and byte 36, the minus taken out.
  std::uint64_t low = load8(text + 37);
  std::uint64_t top = digit_at(text + 36);
  if (sign != 0) {
    const int at = __builtin_ctzll(sign);
    if (at == 36) {
      top = 0;
    } else {
      low &= ~(std::uint64_t{0xFF} << (8 * (at - 37)));
    }
  }
  if ((c.blank >> 36 & 1) != 0) top = 0;
  std::uint32_t decimal_bytes = 0;
  std::memcpy(&decimal_bytes, text + 46, sizeof decimal_bytes);
  std::uint64_t decimals = decimal_bytes & 0x0F0F0F0Fu;
  decimals = (decimals * 2561) >> 8;
  decimals = ((decimals & 0x00FF00FFu) * 6553601) >> 16 & 0xFFFFu;
  const std::uint64_t scaled =
      (top * 100000000 + eight_digits(low & LOW_NIBBLES)) * 10000 + decimals;
  // Both operands are exact, so the quotient is the double nearest to the
  // decimal text, as read_record_columns gives.
  const double magnitude = static_cast<double>(scaled) / 10000.0;
  out.shape = VALUE_FINITE;
  out.value = sign != 0 ? -magnitude : magnitude;
  const auto first = static_cast<std::size_t>(__builtin_ctzll((c.digit | sign) >> 36) + 36);
  out.value_text = line.substr(first);
  return true;
#else
  (void)line;
  (void)out;
  return false;
#endif
}

bool read_plain_words(std::string_view line, Record& out, bool& has_tab) {
  const char* at = line.data();
  const char* const end = at + line.size();
  bool tab = false;
  for (int field = 0; field < TIME_FIELD_COUNT; ++field) {
    at = pass_gap(at, end, tab);
    if (at == end) return false;
    const bool negative = *at == '-';
    at += negative ? 1 : 0;
    const char* const first = at;
    std::uint64_t magnitude = 0;
    for (unsigned digit; at < end && (digit = digit_at(at)) <= 9; ++at) {
      magnitude = magnitude * 10 + digit;
    }
    if (at == first || at - first > 18 || (at < end && !is_gap(*at))) return false;
    const auto value = static_cast<std::int64_t>(magnitude);
    out.time[static_cast<std::size_t>(field)] = negative ? -value : value;
  }
  at = pass_gap(at, end, tab);
  const char* const word = at;
  const bool negative = at < end && *at == '-';
  at += negative ? 1 : 0;
  std::uint64_t scaled = 0;
  int digits = 0;
  int decimals = -1;  // none before the point is met
  for (; at < end; ++at) {
    const unsigned digit = digit_at(at);
    if (digit <= 9) {
      scaled = scaled * 10 + digit;
      ++digits;
      decimals += decimals >= 0 ? 1 : 0;
    } else if (*at == '.' && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > 15) return false;
  const char* const word_end = at;
  if (pass_gap(at, end, tab) != end) return false;
  // Both exact: at most 15 digits and a power of ten below 2^53. The
  // quotient is the double nearest to the decimal text.
  const double magnitude = static_cast<double>(scaled) / POWERS_OF_TEN[decimals > 0 ? decimals : 0];
  out.asterisk_fields = 0;
  out.shape = VALUE_FINITE;
  out.value = negative ? -magnitude : magnitude;
  out.value_text = std::string_view(word, static_cast<std::size_t>(word_end - word));
  has_tab = tab;
  return true;
}

}  // namespace tolvane::imeds::detail
