// What the output tests reach below the public surface, by name: the
// digit-string route for a field that has a faster one, and the integer
// field on its own.
#pragma once

#include "integer_field.h"
#include "real_text.h"

namespace tolvane::output_test_interface {

using detail::write_float_by_digits;
using detail::write_integer_field;

}  // namespace tolvane::output_test_interface
