// Values, quoted text, CR LF pairs and lone CRs that straddle a refill of the
// stream buffer read exactly as they do inside one buffer.
#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using BufferRefillTest = ReaderTest;

constexpr std::size_t STREAM_BUFFER = tolvane::FILE_BUFFER_SIZE;

TEST_F(BufferRefillTest, EveryByteOfARecordOnTheBoundary) {
  const std::string long_real = "0.1000000000000000055511151231257827021181583404541015625";
  // Values at the limits of the common-case scans, too.
  const std::string record = "12345 -6.25e1 'ab''cd' 7 " + long_real + "\r\n" +
                             "8 'x\r\ny' 9\r5 inf 3*2\r\n" +
                             "+123456789 -1234567890 9007199254740993 1234567890.123456789 "
                             "-.5 7. 12a,\n" +
                             "10\n";
  const std::vector<Statement> expected = {
      {},
      {I(12345), R("-62.5"), T("ab'cd"), I(7), R(long_real.c_str())},
      {I(8), T("xy"), I(9), I(5), R("inf"), I(2), I(2), I(2)},
      {I(123456789), I(-1234567890), R("9007199254740993"), R("1234567890.123456789"), R("-0.5"),
       R("7"), T("12a")},
      {I(10)},
  };
  // The first line is `first` bytes long, so the refill comes `STREAM_BUFFER -
  // first` bytes into the record.
  for (std::size_t first = STREAM_BUFFER - record.size() - 1; first <= STREAM_BUFFER + 1; ++first) {
    SCOPED_TRACE("record starts at byte " + std::to_string(first));
    const std::string data = std::string(first - 1, 'h') + "\n" + record;
    ASSERT_EQ(read(data, {"", "IRTIR", "ITIIRIII", "IIRRRRT", "I"}), expected);
  }
}

TEST_F(BufferRefillTest, CarriageReturnLastInTheFirstBuffer) {
  // The CR is both the last byte of the buffer and of the data.
  const std::string data = std::string(STREAM_BUFFER - 3, 'h') + "\n5\r";
  EXPECT_EQ(read(data, {"", "I"}), (std::vector<Statement>{{}, {I(5)}}));
  EXPECT_READ_FAILS(data, 3, "End of file", "", "I", "I");
}

TEST_F(BufferRefillTest, LongLinesAndValues) {
  const std::string skipped(3 * STREAM_BUFFER + 17, 's');
  const std::string digits = std::string(2 * STREAM_BUFFER, '0') + "42";
  const std::string text(STREAM_BUFFER + 5, 't');
  const std::string data = skipped + "\n" + digits + " -" + digits + " '" + text + "'\n";
  EXPECT_EQ(read(data, {"", "IIT"}),
            (std::vector<Statement>{{}, {I(42), I(-42), T(text.substr(0, 120))}}));
}

}  // namespace
}  // namespace tolvane_test
