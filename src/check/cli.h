// tolvane-check's command line: its options into a configuration, or the
// ending (help, version, a usage error) when there is no work to do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "program/command_line.h"

namespace tolvane::check {

inline constexpr std::string_view PROGRAM = "tolvane-check";

struct CheckConfig {
  std::vector<std::string> files;  // the converter's three files when none is named
  bool json = false;
  std::string html;                  // the page's file, when asked for
  std::string stations;              // the conversion's station list, when given
  std::vector<FindingKind> ignored;  // left out of the text and the page
  CheckOptions options;              // with the quality settings given
};

struct CheckCommand {
  CheckConfig config;
  std::optional<program::Ending> ending;  // set: no work, end with it
};

// Reads the arguments after the program's name.
CheckCommand read_command_line(const std::vector<std::string>& args);

}  // namespace tolvane::check
