// Data line fields made straight from a number's text: wherever the text is
// taken, the field is the one its value gives, and the texts numbers are
// usually written in are all taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/output.h"

namespace tolvane {
namespace {

// A text where it is read from: 16 bytes readable, those after the text
// digits, which must not reach the field.
struct TextInBuffer {
  unsigned char bytes[32];
  uint32_t length;
  explicit TextInBuffer(const std::string& text) : length(static_cast<uint32_t>(text.size())) {
    std::memset(bytes, '7', sizeof bytes);
    std::memcpy(bytes, text.data(), text.size());
  }
};

std::string integer_field_of(int32_t value) {
  char field[6];
  put_integer_field(field, value);
  return std::string(field, sizeof field);
}

// The field from the text, or "declined".
std::string integer_field_from_text(const std::string& text) {
  const TextInBuffer in(text);
  char field[8];
  std::memset(field, '#', sizeof field);
  if (!put_integer_field_text(field, in.bytes, in.length)) return "declined";
  EXPECT_EQ(std::string(field + 6, 2), "##") << text << ": nothing past the field";
  return std::string(field, 6);
}

std::string data_field_of(double value) {
  char field[DATA_FIELD_WIDTH];
  put_data_field(field, value);
  return std::string(field, sizeof field);
}

std::string data_field_from_text(const std::string& text) {
  const TextInBuffer in(text);
  char field[DATA_FIELD_TEXT_ROOM];
  if (!put_data_field_text(field, in.bytes, in.length)) {
    return "declined";
  }
  return std::string(field, DATA_FIELD_WIDTH);
}

// Every text of an optional sign and up to `most` characters drawn from
// `alphabet`.
std::vector<std::string> texts_of(const std::string& alphabet, std::size_t most) {
  std::vector<std::string> bodies = {""};
  std::vector<std::string> all;
  for (std::size_t length = 1; length <= most; ++length) {
    std::vector<std::string> longer;
    for (const std::string& body : bodies) {
      for (const char c : alphabet) longer.push_back(body + c);
    }
    bodies = longer;
    for (const std::string& body : bodies) {
      for (const char* sign : {"", "-", "+"}) all.push_back(sign + body);
    }
  }
  return all;
}

TEST(IntegerFieldText, WhereTakenTheFieldOfItsValue) {
  int taken = 0;
  for (const std::string& text : texts_of("0159", 7)) {
    const std::string from_text = integer_field_from_text(text);
    if (from_text == "declined") continue;
    ++taken;
    EXPECT_EQ(from_text,
              integer_field_of(static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10))))
        << text;
  }
  EXPECT_GT(taken, 1000);
}

TEST(IntegerFieldText, ValuesAsUsuallyWrittenAreTaken) {
  for (int32_t value = -99999; value <= 999999; value += 7) {
    const std::string text = std::to_string(value);
    EXPECT_EQ(integer_field_from_text(text), integer_field_of(value)) << text;
  }
  // Forms whose field is not their text: a plus, leading zeros, a minus zero.
  for (const char* text : {"+5", "05", "-05", "00", "-0", "1234567", "-123456"}) {
    EXPECT_EQ(integer_field_from_text(text), "declined") << text;
  }
}

TEST(DataFieldText, WhereTakenTheFieldOfItsValue) {
  int taken = 0;
  for (const std::string& body : texts_of("019.", 8)) {
    // A common form: at most one point, at least one digit.
    if (std::count(body.begin(), body.end(), '.') > 1 ||
        body.find_first_of("019") == std::string::npos) {
      continue;
    }
    const std::string from_text = data_field_from_text(body);
    if (from_text == "declined") continue;
    ++taken;
    EXPECT_EQ(from_text, data_field_of(std::strtod(body.c_str(), nullptr))) << body;
  }
  EXPECT_GT(taken, 10000);
}

TEST(DataFieldText, ValuesAsUsuallyWrittenAreTaken) {
  // Up to eight digits before the point at every number of decimals.
  const double values[] = {0.0,  0.6138,     -0.142,      8.56,   6.0153, 12.5,
                           -3.0, 99999999.4, -99999999.4, 1234.5, 0.0001, -0.0001};
  for (const double value : values) {
    for (int decimals = 0; decimals <= 4; ++decimals) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", decimals, value);
      EXPECT_EQ(data_field_from_text(text), data_field_of(std::strtod(text, nullptr))) << text;
    }
  }
  // A minus zero shows its sign, as its value does.
  EXPECT_EQ(data_field_from_text("-0.0"), "       -0.0000");
  EXPECT_EQ(data_field_from_text("5."), "        5.0000");
  EXPECT_EQ(data_field_from_text("-7"), "       -7.0000");
  // Forms whose field is not their text with zeros added.
  for (const char* text : {"+1.5", ".5", "-.5", "01.5", "1.23456", "123456789.0", "-123456789"}) {
    EXPECT_EQ(data_field_from_text(text), "declined") << text;
  }
}

}  // namespace
}  // namespace tolvane
