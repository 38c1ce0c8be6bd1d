#include "record_lines.h"

#include <cstring>

namespace tolvane {
namespace {

// A copied text of `length` bytes followed by a blank, which ends it for the
// readers of its value.
template <std::size_t N>
struct EndedText {
  unsigned char text[N + 1];
  EndedText(const unsigned char (&copied)[N], uint8_t length) {
    std::memcpy(text, copied, N);
    text[length] = ' ';
  }
};

// A real field through the value of its text, for a text that is not the
// field's already. Out of line: most texts are.
[[gnu::noinline]] void put_real_field_of_text(char* out, const unsigned char (&copied)[16],
                                              uint8_t length) {
  const EndedText<16> ended(copied, length);
  put_data_field(out, real_value(RealText(ended.text, length)));
}

}  // namespace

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
  queued.from_text = false;
  RecordLinesText& lines = queued.lines;
  std::memcpy(lines.prefix(), data_line_prefix(time).text, DATA_LINE_PREFIX_WIDTH);
  put_data_field(lines.field(0), hs);
  put_data_field(lines.field(1), tp);
  put_data_field(lines.field(2), watlev);
}

const char* record_time_fields(TimeFields& fields, const QueuedRecord& queued) {
  if (!queued.from_text) {
    // The next record's fields are all made again: no text gives 0.
    for (uint64_t& made_from : fields.made_from) made_from = 0;
    return queued.lines.prefix();
  }
  const RecordTexts& texts = queued.texts;
#pragma GCC unroll 6
  for (int i = 0; i < 6; ++i) {
    const uint8_t length = texts.time_length[i];
    const uint64_t bytes = text_word(texts.time[i], length);
    if (bytes == fields.made_from[i]) continue;
    fields.made_from[i] = bytes;
    char* field = fields.text + 6 * i;
    if (!put_integer_field_text(field, texts.time[i], length)) {
      const EndedText<8> ended(texts.time[i], length);
      put_integer_field(field, integer_value(IntegerText(ended.text, length)));
    }
  }
  return fields.text;
}

void put_real_field(char* out, const QueuedRecord& queued, int which) {
  if (!queued.from_text) {
    std::memcpy(out, queued.lines.field(which), DATA_FIELD_WIDTH);
    return;
  }
  const RecordTexts& texts = queued.texts;
  const uint8_t length = texts.value_length[which];
  if (!put_data_field_text(out, texts.values[which], length, texts.value_point[which])) {
    put_real_field_of_text(out, texts.values[which], length);
  }
}

}  // namespace tolvane
