// Refused memory caught at the program's edge: the program ends with
//
//   PROGRAM: cannot allocate memory while ACTIVITY
//
// and status 2, never an abort. The activity is what the program said it
// was doing last (`checking a.IMEDS`, `writing the page p.html`); it is
// kept in a fixed buffer, so reporting it needs no memory.
#pragma once

#include <functional>
#include <string_view>

namespace tolvane::program {

// Says what the program is doing from now on, made safe for a terminal (at
// most 256 bytes are kept).
void set_activity(std::string_view activity);

// Runs `body` and returns its status; std::bad_alloc from it is reported as
// above and gives 2.
int run_guarded(std::string_view program, const std::function<int()>& body);

}  // namespace tolvane::program
