// A record's lines made from the texts of its numbers are the lines its
// values give, record after record: the time fields kept from one record to
// the next are made again whenever a text differs, and a record queued as
// values leaves nothing behind that a later text could be mistaken for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "run/record_lines.h"

namespace tolvane {
namespace {

// One record as read: its time fields' and values' texts.
struct RecordAsRead {
  std::vector<std::string> time;    // six
  std::vector<std::string> values;  // hs, tp, watlev
};

// The record's three lines as the writer puts them, its time fields kept in
// `fields` from the records before.
std::string lines_text(TimeFields& fields, const QueuedRecord& queued) {
  const char* time_fields = record_time_fields(fields, queued);
  std::string all;
  for (int which = 0; which < 3; ++which) {
    char field[DATA_FIELD_WIDTH + REAL_FIELD_SPILL];
    put_real_field(field, queued, which);
    all += std::string(time_fields, DATA_LINE_PREFIX_WIDTH) + std::string(field, DATA_FIELD_WIDTH) +
           "|";
  }
  return all;
}

// The lines of the record made from its values alone.
std::string lines_from_values(const RecordAsRead& r) {
  int32_t time[6];
  for (std::size_t i = 0; i < 6; ++i) {
    time[i] = static_cast<int32_t>(std::strtol(r.time[i].c_str(), nullptr, 10));
  }
  QueuedRecord queued;
  queue_values(queued, time, std::strtod(r.values[0].c_str(), nullptr),
               std::strtod(r.values[1].c_str(), nullptr),
               std::strtod(r.values[2].c_str(), nullptr));
  TimeFields fresh;
  return lines_text(fresh, queued);
}

// The texts where the reader would leave them: each followed by a blank and
// with 16 bytes readable.
struct TextsInBuffer {
  unsigned char bytes[9][24];
  IntegerText time[6];
  RealText values[3];
  explicit TextsInBuffer(const RecordAsRead& r) {
    for (int i = 0; i < 9; ++i) {
      const std::string& text =
          i < 6 ? r.time[static_cast<std::size_t>(i)] : r.values[static_cast<std::size_t>(i - 6)];
      std::memset(bytes[i], ' ', sizeof bytes[i]);
      std::memcpy(bytes[i], text.data(), text.size());
      const auto length = static_cast<uint32_t>(text.size());
      if (i < 6) {
        time[i] = IntegerText(bytes[i], length);
      } else {
        values[i - 6] = RealText(bytes[i], length);
      }
    }
  }
};

TEST(RecordLines, FromTextsAsFromValuesRecordAfterRecord) {
  const RecordAsRead usual{{"2011", "1", "1", "0", "6", "0"}, {"0.6138", "8.56", "-0.142"}};
  const RecordAsRead next{{"2011", "1", "1", "0", "12", "0"}, {"0.7", "9", "-0.0"}};
  // Texts that are not their fields' texts go through their values.
  const RecordAsRead unusual{{"02011", "+1", "-0", "00", "12", "0"}, {"+0.5", ".25", "1.23456"}};
  const RecordAsRead wide{{"1234567", "-123456", "1", "1", "1", "1"},
                          {"123456789", "-123456789", "12345.6"}};
  // The order checks that fields kept from one record are made again when
  // the next differs, whether it came as texts or as values.
  const std::vector<std::pair<RecordAsRead, bool>> records = {
      {usual, true}, {next, true},     {usual, true},  {unusual, true}, {usual, true},
      {next, false}, {usual, true},    {usual, false}, {usual, true},   {wide, true},
      {next, true},  {unusual, false}, {unusual, true}};
  TimeFields kept;
  for (std::size_t n = 0; n < records.size(); ++n) {
    const auto& [record, as_texts] = records[n];
    SCOPED_TRACE("record " + std::to_string(n));
    QueuedRecord queued;
    const TextsInBuffer in(record);
    const bool copied =
        as_texts && queue_texts(queued, in.time, in.values[0], in.values[1], in.values[2]);
    if (!copied) {
      int32_t time[6];
      for (int i = 0; i < 6; ++i) time[i] = integer_value(in.time[i]);
      queue_values(queued, time, real_value(in.values[0]), real_value(in.values[1]),
                   real_value(in.values[2]));
    }
    EXPECT_EQ(lines_text(kept, queued), lines_from_values(record));
  }
}

}  // namespace
}  // namespace tolvane
