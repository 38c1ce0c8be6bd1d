// tolvane-compare: the command line into a configuration, the comparisons,
// the reports and the exit status.
#include "compare/cli.h"
#include "compare/compare_run.h"
#include "program/program.h"

int main(int argc, char** argv) {
  using namespace tolvane;
  program::ignore_closed_pipes();
  return program::run_guarded(compare::PROGRAM, [&] {
    program::set_activity("reading the command line");
    const compare::CompareCommand command =
        compare::read_command_line(program::arguments(argc, argv));
    if (command.ending) return program::end_with(*command.ending);
    const compare::CompareRun run = compare::run_compare(command.config);
    return compare::write_compare_reports(command.config, run);
  });
}
