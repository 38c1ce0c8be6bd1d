/*
 * Keeps the latest activity in static storage and prints it if the guarded body runs out of
 * memory.
 */
#include "memory_edge.h"

#include <algorithm>
#include <new>

#include "messages.h"
#include "report/terminal_text.h"

namespace tolvane::program {
namespace {

char activity_text[256] = "starting";
// Bytes in use, as the text has no terminating null; 8 is the length of "starting".
std::size_t activity_length = 8;

}  // namespace

void set_activity(std::string_view activity) {
  // Escaping may allocate, so it is done here, ahead of any failure, and run_guarded prints the
  // stored bytes as they are.
  const std::string safe = report::terminal_text(activity);
  activity_length = std::min(safe.size(), sizeof activity_text);
  std::copy_n(safe.data(), activity_length, activity_text);
}

int run_guarded(std::string_view program, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Written in pieces: no text is built, so no memory is asked for.
    static_cast<void>(write_all(2, program));
    static_cast<void>(write_all(2, ": cannot allocate memory while "));
    static_cast<void>(write_all(2, std::string_view(activity_text, activity_length)));
    static_cast<void>(write_all(2, "\n"));
    return 2;
  }
}

}  // namespace tolvane::program
