// The failure hook of the fuzz targets: many runs share one process, so the
// exit path, once it has closed every connection, throws the status instead
// of ending the process.
#pragma once

#include "files/diagnostics.h"

namespace fuzz_support {

struct RunEnded {
  int status;
};

inline void throw_run_ended(int status) { throw RunEnded{status}; }

// Installs the hook once per process.
inline void end_runs_by_throwing() {
  static const bool installed = (tolvane::set_failure_hook(throw_run_ended), true);
  (void)installed;
}

}  // namespace fuzz_support
