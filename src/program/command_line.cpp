/*
 * Turns the outcome of argument parsing into an Ending, a status with texts for both output
 * streams, which is printed only when it reaches end_with. An empty optional from
 * parse_command_line means that parsing succeeded and the program carries on.
 */
#include "command_line.h"

#include <sstream>

#include "messages.h"
#include "report/terminal_text.h"

namespace tolvane::program {

void set_up_command_line(CLI::App& app, std::string_view program, std::string_view version) {
  app.name(std::string(program));
  app.set_version_flag("--version", std::string(program) + ' ' + std::string(version),
                       "Print the version and exit");
}

std::optional<Ending> parse_command_line(CLI::App& app, std::string_view program,
                                         const std::vector<std::string>& args) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // CLI::Success derives from CLI::ParseError, so its handler must come first; otherwise --help
  // and --version would end as usage errors with status 2.
  try {
    app.parse(reversed);
  } catch (const CLI::Success& e) {
    std::ostringstream out;
    std::ostringstream err;
    Ending ending;
    // Given these streams, exit puts the help or version text in them instead of printing it.
    ending.status = app.exit(e, out, err);
    ending.out = out.str();
    ending.err = err.str();
    return ending;
  } catch (const CLI::ParseError& e) {
    return usage_error(program, e.what());
  }
  return std::nullopt;
}

Ending usage_error(std::string_view program, std::string_view message) {
  Ending ending;
  ending.status = 2;
  const std::string name(program);
  ending.err = name + ": " + report::terminal_text(message) + "\nTry '" + name + " --help'.\n";
  return ending;
}

std::vector<std::string> arguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program's name; an argc of 0 or 1 gives an empty list.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

int end_with(const Ending& ending) {
  // A failed write leaves the returned status unchanged.
  static_cast<void>(write_all(1, ending.out));
  static_cast<void>(write_all(2, ending.err));
  return ending.status;
}

}  // namespace tolvane::program
