/*
 * Sends a report to descriptor 1 and turns the outcome into the exit status.
 */
#include "standard_output.h"

#include <cerrno>
#include <csignal>
#include <string>

#include "memory_edge.h"
#include "messages.h"

namespace tolvane::program {

void ignore_closed_pipes() { std::signal(SIGPIPE, SIG_IGN); }

int finish_standard_output(std::string_view program, DescriptorBuffer& out, int status) {
  const int error = out.finish();
  // finish gives the first error met, so a pipe closed halfway through still shows as EPIPE here.
  // This relies on SIGPIPE being ignored; by default the signal ends the process first.
  if (error == 0 || error == EPIPE) return status;
  say(program, "cannot write the report on standard output: " + reason_text(error));
  return 2;
}

int write_standard_output(std::string_view program, int status,
                          const std::function<void(std::ostream&)>& write) {
  set_activity("writing the report on standard output");
  DescriptorStream out(1);
  write(out.stream);
  return finish_standard_output(program, out.buffer, status);
}

}  // namespace tolvane::program
