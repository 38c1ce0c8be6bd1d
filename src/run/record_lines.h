// A data record's three lines, made from the texts its numbers were read from
// or from its values. The real fields are made where the record is read,
// while the texts are at hand; the time fields, which most records repeat,
// are made by whichever thread writes the lines, from texts copied out of
// the input buffer, and only where they differ from the last record's.
#pragma once

#include <cstdint>
#include <cstring>

#include "../input/free_format_reader.h"
#include "../output/output.h"

namespace tolvane {

// The texts of a record's numbers that its lines show, copied as read: each
// time field's first 8 bytes, each real's first 16, of which `length` are
// its text. The reals' are kept for a later record that keeps their values.
struct RecordTexts {
  unsigned char time[6][8];
  unsigned char values[3][16];  // hs, tp, watlev
  uint8_t time_length[6];
  uint8_t value_length[3];
};

// A record on its way to its lines: its real fields made, and its time
// fields as texts or, for a record whose texts could not be copied (or that
// was read value by value), made too.
struct QueuedRecord {
  bool from_text;         // the time fields are in `texts`, not in `lines`
  RecordTexts texts;      // where from_text
  RecordLinesText lines;  // the real fields; the time fields unless from_text
};

// A real field through the value of its text, for a text whose field is not
// the text itself (put_data_field_text).
void put_data_field_of_text(char* out, const RealText& text);

// Copies the texts into `queued` and makes the real fields; false, having
// set nothing a writer reads, where a text is too long to copy or a real's
// is not of digits alone. Inline: it runs once a record, where the texts
// were just read.
// The time fields' texts are where the reader left them, not copied first.
inline bool queue_texts(QueuedRecord& queued, const IntegerText* const (&time)[6],
                        const RealText& hs, const RealText& tp, const RealText& watlev) {
  // The reader leaves 16 bytes from each text readable.
  for (const IntegerText* t : time) {
    if (t->length > sizeof queued.texts.time[0]) return false;
  }
  // A real with an exponent, or infinity or NaN, is no text a field shows.
  const RealText* values[3] = {&hs, &tp, &watlev};
  for (const RealText* t : values) {
    if (t->length > sizeof queued.texts.values[0] || !t->digits_only) return false;
  }
  queued.from_text = true;
  RecordTexts& texts = queued.texts;
  for (int i = 0; i < 6; ++i) {
    std::memcpy(texts.time[i], time[i]->text, sizeof texts.time[i]);
    texts.time_length[i] = static_cast<uint8_t>(time[i]->length);
  }
  // Left to right: a field may spill onto the next, and the last into the
  // spill after the fields.
#pragma GCC unroll 3
  for (int k = 0; k < 3; ++k) {
    const RealText& t = *values[k];
    std::memcpy(texts.values[k], t.text, sizeof texts.values[k]);
    texts.value_length[k] = static_cast<uint8_t>(t.length);
    if (!put_data_field_text(queued.lines.field(k), t.text, t.length, t.point)) {
      put_data_field_of_text(queued.lines.field(k), t);
    }
  }
  return true;
}
inline bool queue_texts(QueuedRecord& queued, const IntegerText (&time)[6], const RealText& hs,
                        const RealText& tp, const RealText& watlev) {
  const IntegerText* const times[6] = {&time[0], &time[1], &time[2],
                                       &time[3], &time[4], &time[5]};
  return queue_texts(queued, times, hs, tp, watlev);
}

// The values of queued texts, as the numbers they were read from read.
void record_values(const RecordTexts& texts, int32_t (&time)[6], double& hs, double& tp,
                   double& watlev);

// The lines from the values: time fields, hs, tp, watlev.
void queue_values(QueuedRecord& queued, const int32_t (&time)[6], double hs, double tp,
                  double watlev);

// The six integer fields of the last record's lines. Most records repeat
// most of them (a time series' year, month, day and hour), so a field is
// made again only when its text differs from the one it was made from,
// kept here by its bytes (0: not made from a text).
struct TimeFields {
  char text[DATA_LINE_PREFIX_WIDTH] = {};
  uint64_t made_from[6] = {};
};

// The time fields of a queued record's lines: its own, or made from its
// texts, where they differ from the last record's, into `fields`.
const char* record_time_fields(TimeFields& fields, const QueuedRecord& queued);

}  // namespace tolvane
