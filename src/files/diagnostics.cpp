#include "diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "connections.h"
#include "platform.h"

namespace tolvane {
namespace {

// The failure guard: set by the first failure routine entered.
bool failure_active = false;
// Set once the exit path has started, so a second exit only ends the process.
bool exit_running = false;
// Status forced by a failure met in the exit path of a completed run.
int exit_status_override = 0;
// How the exit path ends the process; null for the normal exit.
FailureHook failure_hook = nullptr;
// Where diagnostics go instead of standard error; null for standard error.
DiagnosticSink diagnostic_sink = nullptr;
// Pending work settled before a failure is reported; null when there is none.
FailurePrelude failure_prelude = nullptr;
void* failure_prelude_context = nullptr;

constexpr std::size_t DIAGNOSTIC_BUFFER = 2048;

// Diagnostics bypass every stream buffer; a failed write cannot be reported.
void write_stderr(const char* text, std::size_t length) {
  if (diagnostic_sink != nullptr) {
    diagnostic_sink(text, length);
    return;
  }
  while (length > 0) {
    const CallResult written = platform_write(2, text, length);
    if (written.value <= 0) return;
    text += written.value;
    length -= static_cast<std::size_t>(written.value);
  }
}

void write_piece(const char* format, ...) __attribute__((format(printf, 1, 2)));
void write_piece(const char* format, ...) {
  char buffer[DIAGNOSTIC_BUFFER];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length <= 0) return;
  // vsnprintf returns the full length even when it cut the text: 3000 bytes wanted means 2047
  // written, final newline lost.
  const std::size_t used = static_cast<std::size_t>(length) < sizeof buffer
                               ? static_cast<std::size_t>(length)
                               : sizeof buffer - 1;
  write_stderr(buffer, used);
}

void write_message_line(const char* message) {
  write_piece("%s runtime error: %s\n", RUNTIME_NAME, message);
}

}  // namespace

const char* translate_error(FailureKind kind) {
  switch (kind) {
    case FAILURE_END_OF_FILE:
      return "End of file";
    case FAILURE_ALREADY_OPEN:
      return "File already opened in another unit";
    case FAILURE_RECORD_LIMIT:
      return "End of record";
    case FAILURE_NOT_CONNECTED:
      return "Unit is not connected";
    case FAILURE_SYSTEM:
    case FAILURE_BAD_VALUE:
      break;
  }
  return nullptr;
}

void enter_failure_guard() {
  // A failure raised while an earlier one is being reported ends here with status 4 and no text of
  // its own.
  if (failure_active) exit_run(4);
  if (failure_prelude != nullptr) {
    const FailurePrelude prelude = failure_prelude;
    // Cleared while failure_active is still false, so a failure raised inside the prelude passes
    // this guard as the first one and keeps its own message and status.
    failure_prelude = nullptr;
    prelude(failure_prelude_context);
  }
  failure_active = true;
}

void show_locus(const StatementContext& ctx) {
  if (ctx.unit <= 0) {
    write_piece("At line %d of file %s\n", ctx.line, ctx.source);
    return;
  }
  const std::optional<std::string_view> name = filename_from_unit(ctx.unit);
  if (!name) {
    write_piece("At line %d of file %s (unit = %d)\n", ctx.line, ctx.source, ctx.unit);
    return;
  }
  write_piece("At line %d of file %s (unit = %d, file = '%.*s')\n", ctx.line, ctx.source, ctx.unit,
              static_cast<int>(name->size()), name->data());
}

void fail_statement(const StatementContext& ctx, FailureKind kind, const char* message,
                    int errnum) {
  enter_failure_guard();
  if (message == nullptr) message = translate_error(kind);
  if (message == nullptr) message = std::strerror(errnum);
  show_locus(ctx);
  write_message_line(message);
  exit_run(2);
}

void os_error(const char* message, int errnum) {
  enter_failure_guard();
  write_piece("Operating system error: %s\n%s\n", std::strerror(errnum), message);
  exit_run(1);
}

void fail_without_locus(const char* message) {
  enter_failure_guard();
  write_message_line(message);
  exit_run(2);
}

void exit_path_error(int errnum) {
  if (failure_active) return;
  // Set directly because this routine must return for the closing to go on; a second refusal then
  // stops at the test above.
  failure_active = true;
  write_message_line(std::strerror(errnum));
  exit_status_override = 2;
}

void exit_run(int status) {
  if (!exit_running) {
    // Set before closing, so a failure raised inside close_units comes back here and skips a
    // second closing.
    exit_running = true;
    close_units();
  }
  // Only status 0 is replaced, by 2; a non-zero status stays.
  if (exit_status_override != 0 && status == 0) status = exit_status_override;
  if (failure_hook != nullptr) failure_hook(status);
  std::exit(status);
}

void set_failure_hook(FailureHook hook) { failure_hook = hook; }

void set_diagnostic_sink(DiagnosticSink sink) { diagnostic_sink = sink; }

void set_failure_prelude(FailurePrelude prelude, void* context) {
  failure_prelude = prelude;
  failure_prelude_context = context;
}

// The hook stays installed, and the old prelude context may remain because it is read only while a
// prelude is set.
void reset_failure_guard() {
  failure_active = false;
  exit_running = false;
  exit_status_override = 0;
  failure_prelude = nullptr;
}

}  // namespace tolvane
