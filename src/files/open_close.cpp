#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "connection_table.h"
#include "platform.h"
#include "unix_stream.h"

namespace tolvane {
using detail::stream_close;
using detail::stream_flush;
using detail::stream_from_fd;
using detail::UnixStream;

namespace {

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// What a name names before the open: nothing for a name that names no
// existing file (one holding a NUL byte included), which is then never the
// same as anything.
struct FileBeforeOpen {
  std::optional<FileIdentity> identity;
  bool holds_data = false;  // a regular file that is not empty
};

FileBeforeOpen file_before_open(std::string_view path) {
  struct stat info {};
  if (platform_stat(path, info) != 0) return {};
  return {FileIdentity{info.st_dev, info.st_ino}, S_ISREG(info.st_mode) && info.st_size > 0};
}

// The identity a stream took when it was made.
FileIdentity identity_of(const UnixStream& s) { return FileIdentity{s.device, s.inode}; }

bool is_console_unit(int32_t unit) {
  return unit == UNIT_STDIN || unit == UNIT_STDOUT || unit == UNIT_STDERR;
}

// The diagnostic of a refused open, chosen by the platform's reason.
[[noreturn]] void open_failure(const StatementContext& ctx, int errnum, std::string_view name,
                               ConnectionStatus status) {
  char message[2048];
  const int length = static_cast<int>(name.size());
  if (errnum == ENOENT && status == STATUS_OLD) {
    std::snprintf(message, sizeof message, "File '%.*s' does not exist", length, name.data());
  } else if (errnum == EACCES || errnum == EPERM) {
    std::snprintf(message, sizeof message, "Permission denied trying to open file '%.*s'", length,
                  name.data());
  } else if (errnum == EISDIR) {
    std::snprintf(message, sizeof message, "'%.*s' is a directory", length, name.data());
  } else {
    fail_statement(ctx, FAILURE_SYSTEM, nullptr, errnum);
  }
  fail_statement(ctx, FAILURE_SYSTEM, message);
}

// Reconnection of a connected unit. Returns true when the unit stays connected
// to the same file, untouched; otherwise the old stream is closed and the entry
// is left without stream and name.
bool already_open(const StatementContext& ctx, Connection& c,
                  const std::optional<FileIdentity>& wanted) {
  if (wanted && wanted == identity_of(*c.s)) return true;
  const int error = stream_close(*c.s);
  c.s.reset();
  if (error != 0) fail_statement(ctx, FAILURE_SYSTEM, "Error closing file in OPEN statement");
  c.file.clear();
  return false;
}

void new_unit(const StatementContext& ctx, Connection& c, std::string_view name,
              std::string_view path, const std::optional<FileIdentity>& wanted,
              ConnectionStatus status, ConnectionAction action) {
  if (wanted) {
    for (const auto& other : all_units()) {
      if (other.get() == &c || !other->s || is_console_unit(other->unit_number)) continue;
      if (identity_of(*other->s) == wanted) fail_statement(ctx, FAILURE_ALREADY_OPEN, nullptr);
    }
  }

  int flags = O_CLOEXEC | (action == ACTION_READ ? O_RDONLY : O_WRONLY);
  if (status == STATUS_REPLACE) flags |= O_CREAT | O_TRUNC;
  // A name holding a NUL byte is refused by the seam (EINVAL), not cut short.
  const CallResult opened = platform_open(path, flags, 0600);
  if (opened.error != 0) open_failure(ctx, opened.error, path, status);
  const int fd = static_cast<int>(opened.value);

  StreamHandle stream = stream_from_fd(fd, true, false);
  // A directory opens for reading here; say so now rather than at the first read.
  if (stream->directory) {
    (void)platform_close(fd);
    open_failure(ctx, EISDIR, path, status);
  }

  c.s = std::move(stream);
  c.file.assign(name.data(), name.size());
  c.end_of_data = c.s->file_length == 0 ? END_OF_DATA_MET : END_OF_DATA_NOT_MET;
  c.max_record_length = RECORD_LIMIT_FILE;
  if (!buffer_init(c.record, 512)) os_error("Memory allocation failed", ENOMEM);
}

}  // namespace

void open_unit(const StatementContext& ctx, int32_t unit, std::string_view name,
               ConnectionStatus status, ConnectionAction action) {
  Connection* c = find_unit(unit);
  if (c == nullptr) c = &add_unit(unit);
  const std::string_view path = without_trailing_blanks(name);
  const FileBeforeOpen before = file_before_open(path);
  if (c->s && already_open(ctx, *c, before.identity)) return;
  new_unit(ctx, *c, name, path, before.identity, status, action);
  c->s->write_back_as_written = status == STATUS_REPLACE && before.holds_data;
}

void close_unit(const StatementContext& ctx, int32_t unit) {
  Connection* c = find_unit(unit);
  if (c == nullptr) return;
  if (c->s) {
    const int error = stream_close(*c->s);
    c->s.reset();
    if (error != 0) fail_statement(ctx, FAILURE_SYSTEM, nullptr, error);
  }
  remove_unit(unit);
}

}  // namespace tolvane
