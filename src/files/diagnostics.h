// Fatal diagnostics: every failure of the tool ends the process here, with a
// locus line and a message line on standard error and a non-zero status.
//
// Nothing in this header returns to its caller after a failure; callers never
// check for errors themselves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane {

// Kinds of failure a statement can meet.
enum FailureKind {
  FAILURE_END_OF_FILE,    // "End of file"
  FAILURE_SYSTEM,         // the platform's text for an error number
  FAILURE_ALREADY_OPEN,   // "File already opened in another unit"
  FAILURE_BAD_VALUE,      // always with the reader's own text
  FAILURE_RECORD_LIMIT,   // "End of record": a line longer than its unit allows
  FAILURE_NOT_CONNECTED,  // "Unit is not connected"
};

// Name shown as the source of every statement and as the run-time name in
// front of " runtime error: ".
inline constexpr const char* SOURCE_NAME = "tolvane";
inline constexpr const char* RUNTIME_NAME = "tolvane";

// Where a statement stands: its source, fixed statement number and unit.
struct StatementContext {
  const char* source;
  int32_t line;
  int32_t unit;
};

inline constexpr StatementContext statement(int32_t line, int32_t unit) {
  return StatementContext{SOURCE_NAME, line, unit};
}

// Ends the run for a failing statement: locus line, message line, status 2.
// A null message means the kind's default text; for FAILURE_SYSTEM that is the
// platform's text for `errnum`, the error number the failed call gave.
[[noreturn]] void fail_statement(const StatementContext& ctx, FailureKind kind, const char* message,
                                 int errnum = 0);

// Ends the run when memory is refused: "Operating system error: " with the
// platform's text for `errnum`, the message on the next line, no locus,
// status 1.
[[noreturn]] void os_error(const char* message, int errnum);

// Ends the run for a failure that belongs to no statement: the message line
// alone, status 2.
[[noreturn]] void fail_without_locus(const char* message);

// Writes the locus line of a statement to standard error.
void show_locus(const StatementContext& ctx);

// Default text of a failure kind (null for FAILURE_SYSTEM and FAILURE_BAD_VALUE,
// whose text comes from elsewhere).
const char* translate_error(FailureKind kind);

// The exit path: closes every connection, then ends the process.
[[noreturn]] void exit_run(int status);

// Guard against a failure raised while another is being reported: the first
// call marks a failure as being reported, any later one exits with status 4.
void enter_failure_guard();

// How the exit path ends the process once every connection is closed. The
// tool leaves the default, the normal exit with its status; a program that
// runs the conversion many times in one process (a fuzz target, a test)
// installs a hook that throws or ends a child process instead. A hook that
// returns falls back to the normal exit.
using FailureHook = void (*)(int status);
void set_failure_hook(FailureHook hook);

// Where the text of diagnostics goes: standard error, or for a program that
// runs the conversion's reads to report what they meet, a routine handed
// each piece of it instead. Null: standard error.
using DiagnosticSink = void (*)(const char* text, std::size_t length);
void set_diagnostic_sink(DiagnosticSink sink);

// Clears the failure guard and the exit path's state, for a program that
// starts a new run in the same process after one has ended.
void reset_failure_guard();

// Work the run has handed to another thread, settled by the first failure
// routine entered before it reports anything: then the report, the console
// and the files show what they would show had every step run in turn. The
// settling may find an earlier failure and report that one instead; it runs
// once and is cleared first. A null routine clears it.
using FailurePrelude = void (*)(void* context);
void set_failure_prelude(FailurePrelude prelude, void* context);

// For the exit path of a run that had no failure so far: a write or close
// refused while connections are closed is reported once, as a message line
// alone, and turns the exit status into 2. After an earlier diagnostic it is
// dropped silently.
void exit_path_error(int errnum);

}  // namespace tolvane
