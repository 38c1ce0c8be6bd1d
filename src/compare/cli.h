// tolvane-compare's command line: its options into a configuration, or the
// ending (help, version, a usage error) when there is no work to do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare.h"
#include "program/command_line.h"

namespace tolvane::compare {

inline constexpr std::string_view PROGRAM = "tolvane-compare";

struct CompareConfig {
  std::vector<std::string> files;  // observed, model, observed, model...
  bool json = false;
  std::string csv;   // the table's file, when asked for
  std::string html;  // the page's file, when asked for
  bool require_pass = false;
  CompareOptions options;
};

struct CompareCommand {
  CompareConfig config;
  std::optional<program::Ending> ending;  // set: no work, end with it
};

// Reads the arguments after the program's name.
CompareCommand read_command_line(const std::vector<std::string>& args);

}  // namespace tolvane::compare
