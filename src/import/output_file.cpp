/*
 * Writes a file under a temporary name through a memory buffer and renames it when it is complete.
 * The order is create_output, then put_output or reserve_output, finish_output and publish_output;
 * discard_output cleans up after a failure at any step.
 */
#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "../files/platform.h"

namespace tolvane::import {
namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 16;

bool fail(OutputFile& file, const std::string& what, int error) {
  file.problem = what + ": " + std::strerror(error);
  return false;
}

bool write_held(OutputFile& file) {
  std::size_t done = 0;
  // A write may take fewer bytes than asked, so it goes on from `done`.
  while (done < file.buffer.size()) {
    const CallResult wrote =
        platform_write(file.fd, file.buffer.data() + done, file.buffer.size() - done);
    if (wrote.value < 0) return fail(file, "cannot write", wrote.error);
    done += static_cast<std::size_t>(wrote.value);
  }
  file.buffer.clear();
  return true;
}

}  // namespace

bool path_exists(const std::string& path) {
  struct stat info;
  return platform_stat(path, info) == 0;
}

bool create_output(OutputFile& file, const std::string& path) {
  file.path = path;
  const std::size_t slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // In process 42, "out/a.txt" is written as "out/.a.txt.part-42". Staying in one directory keeps
  // the later rename within one file system.
  file.temporary = directory + "." + name + ".part-" + std::to_string(::getpid());
  const CallResult opened =
      platform_open(file.temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (opened.value < 0) {
    // O_EXCL refuses a name already taken. Clearing it here keeps discard_output from removing a
    // file this call did not make.
    file.temporary.clear();
    return fail(file, "cannot create", opened.error);
  }
  file.fd = static_cast<int>(opened.value);
  file.buffer.reserve(BUFFER_SIZE);
  return true;
}

bool put_output(OutputFile& file, std::string_view bytes) {
  // A piece larger than the buffer is not split: what is held goes out first, then the buffer
  // grows to fit.
  if (file.buffer.size() + bytes.size() > BUFFER_SIZE && !write_held(file)) return false;
  file.buffer.insert(file.buffer.end(), bytes.begin(), bytes.end());
  return true;
}

// The pointer holds only until the next call that adds or writes out, which may move or clear the
// buffer. Null means a refused write.
char* reserve_output(OutputFile& file, std::size_t size) {
  if (file.buffer.size() + size > BUFFER_SIZE && !write_held(file)) return nullptr;
  const std::size_t at = file.buffer.size();
  file.buffer.resize(at + size);
  return file.buffer.data() + at;
}

bool finish_output(OutputFile& file) {
  if (file.fd < 0) return true;
  const bool written = write_held(file);
  // Closed even after a failed write, whose problem is the one kept.
  const int error = platform_close(file.fd);
  file.fd = -1;
  if (!written) return false;
  if (error != 0) return fail(file, "cannot close", error);
  return true;
}

bool publish_output(OutputFile& file) {
  const int error = platform_rename(file.temporary, file.path);
  if (error != 0) return fail(file, "cannot give the file its name", error);
  // With the name cleared, a later discard_output has nothing to remove.
  file.temporary.clear();
  return true;
}

void discard_output(OutputFile& file) {
  if (file.fd >= 0) {
    platform_close(file.fd);
    file.fd = -1;
  }
  if (!file.temporary.empty()) {
    platform_unlink(file.temporary);
    file.temporary.clear();
  }
}

}  // namespace tolvane::import
