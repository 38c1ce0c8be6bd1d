// tolvane-check: the command line into a configuration, the check of every
// file, the reports and the exit status.
#include "check/check_run.h"
#include "check/cli.h"
#include "program/program.h"

int main(int argc, char** argv) {
  using namespace tolvane;
  program::ignore_closed_pipes();
  return program::run_guarded(check::PROGRAM, [&] {
    program::set_activity("reading the command line");
    const check::CheckCommand command = check::read_command_line(program::arguments(argc, argv));
    if (command.ending) return program::end_with(*command.ending);
    const check::CheckRun run = check::run_check(command.config);
    if (run.stopped) return run.status;
    return check::write_check_reports(command.config, run);
  });
}
