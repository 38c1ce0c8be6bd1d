/*
 * Turns queued number texts back into values, and values into finished fields, for records whose
 * texts cannot simply be copied into a line. Each text is first copied and closed with a blank,
 * then read as a number and, for a line, formatted again.
 */
#include "record_lines.h"

#include <cstring>

namespace tolvane {
namespace {

// A copied text of `length` bytes followed by a blank, which ends it for the
// readers of its value.
template <std::size_t N>
struct EndedText {
  // One byte more than N, so a text that fills its room still gets its blank: length 8 with N = 8
  // puts it at text[8].
  unsigned char text[N + 1];
  EndedText(const unsigned char (&copied)[N], uint8_t length) {
    std::memcpy(text, copied, N);
    text[length] = ' ';
  }
};

}  // namespace

namespace detail {
void put_time_field_of_text(char* out, const unsigned char (&copied)[8], uint8_t length) {
  const EndedText<8> ended(copied, length);
  put_integer_field(out, integer_value(IntegerText(ended.text, length)));
}
void put_real_field_of_text(char* out, const unsigned char (&copied)[16], uint8_t length) {
  const EndedText<16> ended(copied, length);
  put_data_field(out, real_value(RealText(ended.text, length)));
}
}  // namespace detail

void record_values(const RecordTexts& texts, int32_t (&time)[6], double& hs, double& tp,
                   double& watlev) {
  for (int i = 0; i < 6; ++i) {
    const EndedText<8> ended(texts.time[i], texts.time_length[i]);
    time[i] = integer_value(IntegerText(ended.text, texts.time_length[i]));
  }
  double* values[3] = {&hs, &tp, &watlev};
  for (int k = 0; k < 3; ++k) {
    const EndedText<16> ended(texts.values[k], texts.value_length[k]);
    *values[k] = real_value(RealText(ended.text, texts.value_length[k]));
  }
}

void queue_values(QueuedRecord& queued, const int32_t (&time)[6], double hs, double tp,
                  double watlev) {
  // The texts and lines share a union: filling the lines overwrites texts copied here, so the flag
  // must change with them.
  queued.from_text = false;
  RecordLinesText& lines = queued.lines;
  std::memcpy(lines.prefix(), data_line_prefix(time).text, DATA_LINE_PREFIX_WIDTH);
  put_data_field(lines.field(0), hs);
  put_data_field(lines.field(1), tp);
  put_data_field(lines.field(2), watlev);
}

}  // namespace tolvane
