/*
 * Sends text to a descriptor in full, and builds one-line messages on top of that.
 */
#include "messages.h"

#include <cstring>

#include "files/platform.h"
#include "report/terminal_text.h"

namespace tolvane::program {

int write_all(int fd, std::string_view text) {
  // A write may take only a part: if 4 of 10 bytes go out, the next turn offers the other 6. Empty
  // text makes no call and gives 0.
  while (!text.empty()) {
    const CallResult put = platform_write(fd, text.data(), text.size());
    if (put.value < 0) return put.error;
    text.remove_prefix(static_cast<std::size_t>(put.value));
  }
  return 0;
}

void say(std::string_view program, std::string_view message) {
  std::string line(program);
  line += ": ";
  line += report::terminal_text(message);
  line += '\n';
  // Standard error refused leaves nowhere to say so.
  static_cast<void>(write_all(2, line));
}

std::string reason_text(int error) { return std::strerror(error); }

}  // namespace tolvane::program
