// A data record's three lines, made from the texts its numbers were read from
// or from its values; the texts travel to whichever thread writes the lines,
// copied out of the input buffer with the place of each real's point, and
// the lines are made there: the reading thread, which also measures every
// value, is the one that bounds a long station's speed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../input/free_format_reader.h"
#include "../output/output.h"

namespace tolvane {

// The texts of a record's numbers that its lines show, copied as read: each
// time field's first 8 bytes, each real's first 16, of which `length` are
// its text, with the place of each real's point (its length without one).
struct RecordTexts {
  unsigned char time[6][8];
  unsigned char values[3][16];  // hs, tp, watlev
  uint8_t time_length[6];
  uint8_t value_length[3];
  uint8_t value_point[3];
};

// A record on its way to its lines: its texts, or, for a record whose texts
// could not be copied (or that was read value by value), its lines already
// made. Each record has two cache lines of its own, which the writing thread
// can hand back to memory once it has made the record's lines (see
// data_line_writer.h).
inline constexpr std::size_t RECORD_CACHE_LINE = 64;
struct alignas(RECORD_CACHE_LINE) QueuedRecord {
  bool from_text;
  union {
    RecordTexts texts;
    RecordLinesText lines;
  };
};

namespace detail {

// One text into its place in `texts`; false where it is too long to copy,
// or a real's is not of digits alone.
[[gnu::always_inline]] inline bool queue_time_text(RecordTexts& texts, int i,
                                                   const IntegerText& t) {
  // The reader leaves 16 bytes from each text readable.
  if (t.length > sizeof texts.time[0]) return false;
  std::memcpy(texts.time[i], t.text, sizeof texts.time[i]);
  texts.time_length[i] = static_cast<uint8_t>(t.length);
  return true;
}
[[gnu::always_inline]] inline bool queue_value_text(RecordTexts& texts, int k, const RealText& t) {
  // A real with an exponent, infinity or NaN, or a long one, is no text a
  // field shows as it stands.
  static_assert(sizeof texts.values[0] >= SHORT_REAL_TEXT);
  if (!t.digits_only) return false;
  std::memcpy(texts.values[k], t.text, sizeof texts.values[k]);
  texts.value_length[k] = static_cast<uint8_t>(t.length);
  texts.value_point[k] = static_cast<uint8_t>(t.point);
  return true;
}

}  // namespace detail

static_assert(sizeof(QueuedRecord) == 2 * RECORD_CACHE_LINE);

// Copies the texts into `queued`; false where one is too long to copy or a
// real's is not of digits alone, and `queued` is then to be queued as
// values. Inline: it runs once a record, where the texts were just read,
// each text's length read once as it is copied.
[[gnu::always_inline]] inline bool queue_texts(QueuedRecord& queued, const IntegerText& year,
                                               const IntegerText& month, const IntegerText& day,
                                               const IntegerText& hour, const IntegerText& minute,
                                               const IntegerText& second, const RealText& hs,
                                               const RealText& tp, const RealText& watlev) {
  RecordTexts& texts = queued.texts;
  queued.from_text =
      detail::queue_time_text(texts, 0, year) && detail::queue_time_text(texts, 1, month) &&
      detail::queue_time_text(texts, 2, day) && detail::queue_time_text(texts, 3, hour) &&
      detail::queue_time_text(texts, 4, minute) && detail::queue_time_text(texts, 5, second) &&
      detail::queue_value_text(texts, 0, hs) && detail::queue_value_text(texts, 1, tp) &&
      detail::queue_value_text(texts, 2, watlev);
  return queued.from_text;
}
inline bool queue_texts(QueuedRecord& queued, const IntegerText (&time)[6], const RealText& hs,
                        const RealText& tp, const RealText& watlev) {
  return queue_texts(queued, time[0], time[1], time[2], time[3], time[4], time[5], hs, tp, watlev);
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

namespace detail {
// The fields of texts that are not the fields' texts already, through their
// values. Out of line: most texts are.
void put_time_field_of_text(char* out, const unsigned char (&copied)[8], uint8_t length);
void put_real_field_of_text(char* out, const unsigned char (&copied)[16], uint8_t length);
}  // namespace detail

// The time fields of a record queued as texts, made where they differ
// from the last record's, into `fields`. Inline, as the real fields: the
// writer makes them once a record.
inline const char* time_fields_of_texts(TimeFields& fields, const RecordTexts& texts) {
#pragma GCC unroll 6
  for (int i = 0; i < 6; ++i) {
    const uint8_t length = texts.time_length[i];
    const uint64_t bytes = text_word(texts.time[i], length);
    if (bytes == fields.made_from[i]) continue;
    fields.made_from[i] = bytes;
    char* field = fields.text + 6 * i;
    if (!put_integer_field_text(field, texts.time[i], length)) {
      detail::put_time_field_of_text(field, texts.time[i], length);
    }
  }
  return fields.text;
}
// Those of a record queued as lines, its own.
inline const char* time_fields_of_lines(TimeFields& fields, const RecordLinesText& lines) {
  // The next record's fields are all made again: no text gives 0.
  for (uint64_t& made_from : fields.made_from) made_from = 0;
  return lines.prefix();
}
// Either.
inline const char* record_time_fields(TimeFields& fields, const QueuedRecord& queued) {
  return queued.from_text ? time_fields_of_texts(fields, queued.texts)
                          : time_fields_of_lines(fields, queued.lines);
}

// Real field `which` (0 hs, 1 tp, 2 watlev) of a record queued as texts,
// made from its text at `out`. Up to REAL_FIELD_SPILL bytes after the field
// may be written too, which the caller overwrites or ignores.
inline constexpr int REAL_FIELD_SPILL = DATA_FIELD_TEXT_ROOM - DATA_FIELD_WIDTH;
inline void put_real_field_of_texts(char* out, const RecordTexts& texts, int which) {
  const uint8_t length = texts.value_length[which];
  if (!put_data_field_text(out, texts.values[which], length, texts.value_point[which])) {
    detail::put_real_field_of_text(out, texts.values[which], length);
  }
}
// The same field of any queued record: made from its text, or its own.
inline void put_real_field(char* out, const QueuedRecord& queued, int which) {
  if (queued.from_text) {
    put_real_field_of_texts(out, queued.texts, which);
  } else {
    std::memcpy(out, queued.lines.field(which), DATA_FIELD_WIDTH);
  }
}

}  // namespace tolvane
