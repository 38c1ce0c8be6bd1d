// The command-line conventions of every program beside the converter:
// CLI11 set up alike, `--help` and `--version` on standard output with
// status 0, and a usage error as
//
//   PROGRAM: what is wrong
//   Try 'PROGRAM --help'.
//
// on standard error with status 2. Each program reads its options into its
// configuration in a cli.cpp of its own, with these.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::program {

// A command line that ends the program before any work: the texts for
// standard output and standard error, and the status.
struct Ending {
  int status = 0;
  std::string out;
  std::string err;
};

// `--version` printing `PROGRAM VERSION`; `--help` as CLI11 gives it.
void set_up_command_line(CLI::App& app, std::string_view program, std::string_view version);

// Parses `args` (without the program's name) into the options bound to
// `app`: nothing when the work goes on, the ending otherwise.
std::optional<Ending> parse_command_line(CLI::App& app, std::string_view program,
                                         const std::vector<std::string>& args);

// The two lines of a usage error, status 2.
Ending usage_error(std::string_view program, std::string_view message);

// The arguments after the program's name.
std::vector<std::string> arguments(int argc, const char* const* argv);

// Writes the ending's texts and returns its status.
int end_with(const Ending& ending);

}  // namespace tolvane::program
