// What a program shows only on a terminal: colour in its text report, and
// a progress line on standard error while long work goes on.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::program {

// Colour on standard output when it is a terminal and NO_COLOR is unset or
// empty.
bool colour_wanted();

// One line on standard error, rewritten in place, once the work has taken
// more than a second, and cleared when it ends; nothing unless standard
// error is a terminal. `PROGRAM: NAME: 42%` (of `size` bytes) or
// `PROGRAM: NAME: 12 MB` where the size is not known; the name is made safe
// for a terminal.
struct ProgressLine {
  std::string program;
  std::string name;  // as given: shown through terminal_text
  double size = 0;   // bytes; 0 when not known
  bool on_terminal = false;
  bool shown = false;
  std::chrono::steady_clock::time_point start;
};

ProgressLine start_progress(std::string_view program, std::string_view name, double size);
void show_progress(ProgressLine& line, std::uint64_t bytes_done);
void end_progress(ProgressLine& line);

// The text of the line for `bytes_done` (without the carriage return and
// the erasing escape around it).
std::string progress_text(const ProgressLine& line, std::uint64_t bytes_done);

}  // namespace tolvane::program
