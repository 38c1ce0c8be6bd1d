/*
 * Colour depends on descriptor 1 and progress on descriptor 2, so redirecting one leaves the other
 * alone. start_progress settles the terminal test and the starting time once; show_progress then
 * draws the line and end_progress wipes it if it was drawn.
 */
#include "terminal.h"

#include <cstdio>
#include <cstdlib>

#include "files/platform.h"
#include "messages.h"
#include "report/terminal_text.h"

namespace tolvane::program {

bool colour_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return platform_isatty(1) && (no_colour == nullptr || no_colour[0] == '\0');
}

ProgressLine start_progress(std::string_view program, std::string_view name, double size) {
  ProgressLine line;
  line.program = std::string(program);
  line.name = std::string(name);
  line.size = size;
  line.on_terminal = platform_isatty(2);
  line.start = std::chrono::steady_clock::now();
  return line;
}

std::string progress_text(const ProgressLine& line, std::uint64_t bytes_done) {
  char amount[64];
  // 50 of 200 bytes gives `25%`. With size 0 there is nothing to divide by, and 12400000 bytes
  // gives `12 MB`.
  if (line.size > 0) {
    std::snprintf(amount, sizeof amount, "%.0f%%",
                  100.0 * static_cast<double>(bytes_done) / line.size);
  } else {
    std::snprintf(amount, sizeof amount, "%.0f MB", static_cast<double>(bytes_done) / 1e6);
  }
  return line.program + ": " + report::terminal_text(line.name) + ": " + amount;
}

void show_progress(ProgressLine& line, std::uint64_t bytes_done) {
  if (!line.on_terminal) return;
  if (std::chrono::steady_clock::now() - line.start < std::chrono::seconds(1)) return;
  line.shown = true;
  // The carriage return goes back to the first column, and the escape erases what a longer earlier
  // text left on the right.
  static_cast<void>(write_all(2, "\r" + progress_text(line, bytes_done) + "\x1b[K"));
}

void end_progress(ProgressLine& line) {
  if (line.shown) static_cast<void>(write_all(2, "\r\x1b[K"));
  line.shown = false;
}

}  // namespace tolvane::program
