// The statements of the run, each begun from its step (steps.h), which
// names its statement number and its unit once: a statement never names
// its unit a second time.
#pragma once

#include <string_view>

#include "../files/connections.h"
#include "../input/free_format_reader.h"
#include "../output/output.h"
#include "steps.h"

namespace tolvane {

inline ReadStatement begin_read(const Step& step) { return begin_read(step.unit, step.statement); }

inline WriteStatement begin_write(const Step& step) {
  return begin_write(step.unit, step.statement);
}

inline void open_unit(const Step& step, std::string_view name, ConnectionStatus status,
                      ConnectionAction action) {
  open_unit(step_context(step), step.unit, name, status, action);
}

inline void close_unit(const Step& step) { close_unit(step_context(step), step.unit); }

}  // namespace tolvane
