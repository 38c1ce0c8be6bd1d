// The general form: a finite value as a fixed-point text with fd.decimals
// significant digits followed by blanks, or in the exponent form when its
// magnitude is too small or too large for that.
#pragma once

#include "real_text.h"

namespace tolvane {

// Writes fd.width characters for a finite `value`; fd is a general-form
// description (GENERAL_FIELD in this tool).
void write_general(char* out, const FieldDescription& fd, double value);

}  // namespace tolvane
