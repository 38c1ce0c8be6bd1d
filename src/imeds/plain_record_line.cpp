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

constexpr std::uint64_t SIX_BYTES = 0xFFFFFFFFFFFFu;
constexpr std::uint64_t HIGH_BITS = 0x808080808080u;  // of six bytes

// One time field's six bytes (the first the least significant): blanks then
// digits, the last a digit. Its number, or -1.
std::int64_t time_field(std::uint64_t bytes) {
  // Blanks as zero bytes, found exactly (no carry between bytes).
  const std::uint64_t x = bytes ^ 0x202020202020u;
  const std::uint64_t blanks = ~(((x & 0x7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7Fu) | x) & HIGH_BITS;
  const std::uint64_t digits = bytes | (blanks >> 3);  // a blank as '0'
  const std::uint64_t run = (blanks >> 7) * 0xFF;      // 0xFF at each blank
  if ((bytes & HIGH_BITS) != 0 || (digits & 0xF0F0F0F0F0F0u) != 0x303030303030u ||
      ((digits + 0x060606060606u) & 0xF0F0F0F0F0F0u) != 0x303030303030u || (run & (run + 1)) != 0 ||
      (blanks >> 40) != 0) {
    return -1;
  }
  return static_cast<std::int64_t>(eight_digits((digits << 16) & LOW_NIBBLES));
}

#if defined(__SSE2__)
// The classes of the value field's fourteen bytes, bit k for byte 36 + k.
struct ValueClasses {
  unsigned blank = 0, digit = 0, minus = 0, point = 0;
};

ValueClasses classify_value(const char* line) {
  // Bytes 34 to 49: the field is their last fourteen.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 34));
  const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const auto mask = [](__m128i is) { return static_cast<unsigned>(_mm_movemask_epi8(is)) >> 2; };
  ValueClasses classes;
  classes.blank = mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
  classes.digit = mask(_mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value));
  classes.minus = mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')));
  classes.point = mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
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

#if defined(__SSE2__)
enum MaskReading {
  MASKS_READ,
  MASKS_NOT_PLAIN,  // no plain line: read by columns or words
  MASKS_UNSURE,     // read byte by byte
};

// The number of the digits from `first` to `last` (at most eight, within a
// line of at least eight bytes starting at `line`).
std::uint64_t digits_between(const char* line, std::size_t first, std::size_t last) {
  const std::size_t count = last + 1 - first;
  if (count == 0) return 0;
  const std::uint64_t word = last >= 7 ? load8(line + last - 7) : load8(line) << (8 * (7 - last));
  return eight_digits(word & (~std::uint64_t{0} << (8 * (8 - count))) & LOW_NIBBLES);
}

// A line of 16 to 64 bytes told by the classes of its bytes, found sixteen
// at a time: where its words start and end, then each word's number read
// eight digits at once.
MaskReading read_words_by_masks(std::string_view line, Record& out, bool& has_tab,
                                FieldMemo& memo) {
  const char* text = line.data();
  const std::size_t size = line.size();
  std::uint64_t gap = 0, digit = 0, minus = 0, point = 0;
  int tabs = 0;
  for (std::size_t at = 0; at < size; at += 16) {
    const std::size_t from = at + 16 <= size ? at : size - 16;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    const __m128i tab = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'));
    const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const auto bits = [from](__m128i is) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(is))) << from;
    };
    tabs |= _mm_movemask_epi8(tab);
    gap |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), tab));
    digit |= bits(_mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value));
    minus |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')));
    point |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
  }
  const std::uint64_t all = size == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
  const std::uint64_t words = all & ~gap;
  std::uint64_t starts = words & ~(words << 1);
  std::uint64_t ends = words & ~(words >> 1);
  // Nothing but blanks, tabs, digits, minus signs and points; a minus only
  // first in a word; then seven words, a point only in the last, once.
  if ((gap | digit | minus | point) != all || (minus & ~starts) != 0) return MASKS_NOT_PLAIN;
  for (int field = 0; field < TIME_FIELD_COUNT; ++field) {
    if (starts == 0) return MASKS_NOT_PLAIN;
    const auto first = static_cast<std::size_t>(__builtin_ctzll(starts));
    const auto last = static_cast<std::size_t>(__builtin_ctzll(ends));
    starts &= starts - 1;
    ends &= ends - 1;
    const std::size_t negative = (minus >> first) & 1;
    const std::size_t count = last + 1 - first;
    if (count == negative) return MASKS_NOT_PLAIN;  // a minus alone
    if (count > 8) return MASKS_UNSURE;
    // The word's bytes, its last the most significant, nothing before it.
    const std::uint64_t bytes =
        (last >= 7 ? load8(text + last - 7) : load8(text) << (8 * (7 - last))) &
        (~std::uint64_t{0} << (8 * (8 - count)));
    const auto k = static_cast<std::size_t>(field);
    if (bytes == memo.bytes[k]) {
      out.time[k] = memo.time[k];
      continue;
    }
    const std::uint64_t digits =
        negative != 0 ? bytes & ~(std::uint64_t{0xFF} << (8 * (8 - count))) : bytes;
    const auto magnitude = static_cast<std::int64_t>(eight_digits(digits & LOW_NIBBLES));
    const std::int64_t time = negative != 0 ? -magnitude : magnitude;
    memo.bytes[k] = bytes;
    memo.time[k] = time;
    out.time[k] = time;
  }
  if (starts == 0 || (starts & (starts - 1)) != 0) return MASKS_NOT_PLAIN;
  const auto first = static_cast<std::size_t>(__builtin_ctzll(starts));
  const auto last = static_cast<std::size_t>(__builtin_ctzll(ends));
  const std::uint64_t before_value = (std::uint64_t{1} << first) - 1;
  if ((point & before_value) != 0 || (point & (point - 1)) != 0) return MASKS_NOT_PLAIN;
  const std::size_t negative = (minus >> first) & 1;
  // The integer digits end before the point, or with the word.
  const std::size_t point_at =
      point != 0 ? static_cast<std::size_t>(__builtin_ctzll(point)) : last + 1;
  const std::size_t integers = point_at - first - negative;
  const std::size_t decimals = point != 0 ? last - point_at : 0;
  if (integers + decimals == 0 || integers + decimals > 15) return MASKS_NOT_PLAIN;
  if (integers > 8 || decimals > 8) return MASKS_UNSURE;
  const std::uint64_t whole = digits_between(text, first + negative, point_at - 1);
  const std::uint64_t part = decimals > 0 ? digits_between(text, point_at + 1, last) : 0;
  static constexpr std::uint64_t SCALES[9] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
  const std::uint64_t scaled = whole * SCALES[decimals] + part;
  // Both exact, as in the reading byte by byte.
  const double magnitude = static_cast<double>(scaled) / POWERS_OF_TEN[decimals];
  out.asterisk_fields = 0;
  out.shape = VALUE_FINITE;
  out.value = negative != 0 ? -magnitude : magnitude;
  out.value_text = line.substr(first, last + 1 - first);
  has_tab = tabs != 0;
  return MASKS_READ;
}
#endif

// The same reading byte by byte, for the lines the masks leave: longer than
// 64 bytes, shorter than 16, or with a word of more than eight digits.
bool read_words_bytewise(std::string_view line, Record& out, bool& has_tab) {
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

}  // namespace

bool read_plain_columns(std::string_view line, Record& out, FieldMemo& memo) {
#if defined(__SSE2__)
  static_assert(DATA_LINE_WIDTH == 50 && TIME_FIELD_WIDTH == 6 && VALUE_DECIMALS == 4,
                "the masks follow the layout");
  const char* text = line.data();
  // The value: blanks, an optional minus, digits to byte 44, the point, four
  // decimals (bits 0 to 8, 9, 10 to 13).
  const ValueClasses c = classify_value(text);
  constexpr unsigned INTEGER_PART = 0x1FF;
  const unsigned lead = (c.blank | c.minus) & INTEGER_PART;
  const unsigned sign = c.minus & INTEGER_PART;
  if (((lead | c.digit) & INTEGER_PART) != INTEGER_PART || (lead & ~((lead << 1) | 1u)) != 0 ||
      (sign != 0 && sign != (lead & ~(lead >> 1))) || (c.digit & 0x100u) == 0 ||
      (c.point & 0x200u) == 0 || (c.digit & 0x3C00u) != 0x3C00u) {
    return false;
  }
  // Time fields: most are those of the line before. (A line refused here
  // leaves some of them in `out`; its reading by columns or words sets them.)
  for (int field = 0; field < TIME_FIELD_COUNT; ++field) {
    const auto k = static_cast<std::size_t>(field);
    const std::uint64_t bytes = load8(text + field * TIME_FIELD_WIDTH) & SIX_BYTES;
    if (bytes == memo.bytes[k]) {
      out.time[k] = memo.time[k];
      continue;
    }
    const std::int64_t time = time_field(bytes);
    if (time < 0) return false;
    memo.bytes[k] = bytes;
    memo.time[k] = time;
    out.time[k] = time;
  }
  out.asterisk_fields = 0;
  // Bytes 37 to 44 and byte 36, the minus and blanks taken out.
  std::uint64_t low = load8(text + 37);
  std::uint64_t top = (c.digit & 1u) != 0 ? digit_at(text + 36) : 0;
  if (sign > 1) low &= ~(std::uint64_t{0xFF} << (8 * (__builtin_ctz(sign) - 1)));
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
  const auto first = static_cast<std::size_t>(__builtin_ctz(c.digit | sign));
  out.value_text = line.substr(static_cast<std::size_t>(TIME_FIELDS_WIDTH) + first);
  return true;
#else
  (void)line;
  (void)out;
  (void)memo;
  return false;
#endif
}

bool read_plain_words(std::string_view line, Record& out, bool& has_tab, FieldMemo& memo) {
#if defined(__SSE2__)
  if (line.size() >= 16 && line.size() <= 64) {
    const MaskReading read = read_words_by_masks(line, out, has_tab, memo);
    if (read != MASKS_UNSURE) return read == MASKS_READ;
  }
#else
  (void)memo;
#endif
  return read_words_bytewise(line, out, has_tab);
}

}  // namespace tolvane::imeds::detail
