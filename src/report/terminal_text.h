// Text from a file, or named by a user, made fit to show on a terminal: a
// file from elsewhere must never recolour, move the cursor or retitle the
// terminal of whoever reads its report.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::report {

// `text` with every control byte (below 0x20, and 0x7F), every C1 control
// (U+0080 to U+009F, which terminals also obey) and every byte that is not
// part of well-formed UTF-8 shown as `\xHH`, two lower-case hex digits per
// byte; everything else, UTF-8 letters included, as it is.
std::string terminal_text(std::string_view text);

}  // namespace tolvane::report
