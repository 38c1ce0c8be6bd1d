// Output formatting: the exact text of every real number, the free-format
// line writer (prompt, progress, header and station lines) and the
// fixed-layout data lines. Every line ends in CR LF and reaches its unit
// whole, when its statement ends. The write statement (write_statement.h)
// and the data lines (data_line.h) come with this header.
#pragma once

#include <cstdint>
#include <string_view>

#include "data_line.h"
#include "write_statement.h"

namespace tolvane {

enum FloatForm { FORM_FIXED, FORM_EXPONENT, FORM_GENERAL };

// How one real is laid out: form, width in columns, decimals, exponent digits.
struct FieldDescription {
  FloatForm form;
  int width;
  int decimals;
  int exponent_digits;
};

// The real field of a data line, and latitude/longitude in a station line.
inline constexpr FieldDescription DATA_FIELD{FORM_FIXED, 14, 4, 0};
inline constexpr FieldDescription GENERAL_FIELD{FORM_GENERAL, 25, 17, 3};

// Writes exactly fd.width characters for `value` at `out`.
void write_float(char* out, const FieldDescription& fd, double value);

// A free-format write statement is begin_write (write_statement.h), one
// write_item per item, end_write.
void write_item(WriteStatement& st, std::string_view text);
void write_item(WriteStatement& st, int32_t value);
void write_item(WriteStatement& st, double value);
// Ends the line with CR LF and hands it to the unit.
void end_write(WriteStatement& st);

}  // namespace tolvane
