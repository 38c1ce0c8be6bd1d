// Text from a file reaches a terminal only as text: every byte that could
// drive it is shown as \xHH, and well-formed UTF-8 letters stay as they are.
#include <gtest/gtest.h>

#include <string>

#include "report/terminal_text.h"

namespace {

using tolvane::report::terminal_text;

TEST(TerminalText, ControlsAndBrokenUtf8ShownEscaped) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "SAV 02 Water Level (m)", "SAV 02 Water Level (m)"},
      {"empty", "", ""},
      {"ESC sequence", "Water Level\x1b[31mRED", "Water Level\\x1b[31mRED"},
      {"BEL, CR, LF, tab", "a\ab\rc\nd\te", "a\\x07b\\x0dc\\x0ad\\x09e"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"window title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"UTF-8 letters", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8a",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8a"},
      {"Latin-1 byte", "caf\xe9", "caf\\xe9"},
      {"C1 control CSI (U+009B)",
       "a\xc2\x9b"
       "31m",
       "a\\xc2\\x9b31m"},
      {"U+00A0 is a letter, not a control",
       "a\xc2\xa0"
       "b",
       "a\xc2\xa0"
       "b"},
      {"cut sequence at the end", "ab\xe2\x82", "ab\\xe2\\x82"},
      {"cut sequence before ASCII", "\xe2\x82x", "\\xe2\\x82x"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"overlong three bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"lone continuation", "\x80", "\\x80"},
      {"backslash kept", "a\\x1b", "a\\x1b"},
  };
  for (const auto& c : cases) EXPECT_EQ(terminal_text(c.text), c.shown) << c.name;
}

// Whatever the bytes, what comes out holds no byte below 0x20, no DEL and
// no C1 control: every one of the 256 bytes alone, and after each lead byte.
TEST(TerminalText, NoControlByteEverComesOut) {
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string text(1, static_cast<char>(first));
      if (second >= 0) text += static_cast<char>(second);
      const std::string shown = terminal_text(text);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << first << ' ' << second;
        if (byte == 0xC2 && i + 1 < shown.size()) {
          ASSERT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0) << first << ' ' << second;
        }
      }
    }
  }
}

}  // namespace
