// What a program says on standard error, through the platform seam: one
// line `PROGRAM: message`, made safe for a terminal as a whole, since a
// message may quote a file.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::program {

// Writes `PROGRAM: message` and a line end on standard error.
void say(std::string_view program, std::string_view message);

// Writes `text` as it is on descriptor `fd`, all of it unless the system
// refuses; returns the error number, 0 on success.
int write_all(int fd, std::string_view text);

// The system's text for an error number (`No space left on device`).
std::string reason_text(int error);

}  // namespace tolvane::program
