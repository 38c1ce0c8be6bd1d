/*
 * Writes a report to a temporary file beside its target and renames it into place, or writes
 * straight into a target that is a device or the like. write_named_report records the activity,
 * calls write_report_file and turns an error number into a message. Cleaning up is left to the
 * destructor of TemporaryFile, which relies on fd and renamed being kept up to date at each step.
 */
#include "report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "descriptor_stream.h"
#include "files/platform.h"
#include "memory_edge.h"
#include "messages.h"

namespace tolvane::program {
namespace {

// Removes the temporary file unless it took its name.
struct TemporaryFile {
  std::string name;
  int fd = -1;
  bool renamed = false;
  ~TemporaryFile() {
    if (fd >= 0) platform_close(fd);
    if (!renamed) platform_unlink(name);
  }
};

}  // namespace

// For `out/p.html` the slash is at 3 and base is 4, which gives `out/.p.html.tmp-PID-1` on the
// first call. Staying in the directory lets the rename replace the target in one step; the counter
// keeps the names of one process apart.
std::string temporary_name(std::string_view path) {
  static unsigned count = 0;
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  std::string name(path.substr(0, base));
  name += '.';
  name += path.substr(base);
  name += ".tmp-" + std::to_string(::getpid()) + '-' + std::to_string(++count);
  return name;
}

namespace {

// A device, a pipe or a terminal (`/dev/null`, `/dev/stdout`) is written in
// place: taking its name with a temporary file would put a plain file where
// the device was.
int write_in_place(std::string_view path, const std::function<void(std::ostream&)>& write) {
  const CallResult opened = platform_open(path, O_WRONLY | O_TRUNC | O_CLOEXEC, 0);
  if (opened.value < 0) return opened.error;
  const int fd = static_cast<int>(opened.value);
  int error = 0;
  try {
    DescriptorStream out(fd);
    write(out.stream);
    error = out.buffer.finish();
  } catch (...) {
    // No object owns fd here, so it has to be closed by hand before the exception goes on.
    platform_close(fd);
    throw;
  }
  const int closed = platform_close(fd);
  return error != 0 ? error : closed;
}

}  // namespace

int write_report_file(std::string_view path, const std::function<void(std::ostream&)>& write) {
  struct stat info;
  // A path that does not exist yet fails the stat and so takes the temporary route.
  if (platform_stat(path, info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return write_in_place(path, write);
  }
  TemporaryFile file;
  file.name = temporary_name(path);
  // O_EXCL refuses a name already in use, so a file that this call did not make is neither
  // overwritten nor, with renamed set below, unlinked.
  const CallResult opened = platform_open(file.name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (opened.value < 0) {
    file.renamed = true;  // nothing was made
    return opened.error;
  }
  file.fd = static_cast<int>(opened.value);
  {
    DescriptorStream out(file.fd);
    write(out.stream);
    // The last buffered bytes go out only here. On an error the destructor of file closes and
    // unlinks.
    if (const int error = out.buffer.finish(); error != 0) return error;
  }
  const int closed = platform_close(file.fd);
  // Cleared even after a failed close, so that the destructor does not close the descriptor a
  // second time.
  file.fd = -1;
  if (closed != 0) return closed;
  if (const int error = platform_rename(file.name, path); error != 0) return error;
  file.renamed = true;
  return 0;
}

bool write_named_report(std::string_view program, const std::string& path, std::string_view what,
                        const std::function<void(std::ostream&)>& write) {
  set_activity("writing " + std::string(what) + ' ' + path);
  const int error = write_report_file(path, write);
  if (error == 0) return true;
  say(program, path + ": cannot write " + std::string(what) + ": " + reason_text(error));
  return false;
}

}  // namespace tolvane::program
