// Unnamed temporary files for what the comparison cannot keep in memory
// (the pooled pairs, stations waiting for their partners): made in $TMPDIR,
// else /tmp, readable by their owner alone, and gone with the program
// however it ends. Every call goes through the platform seam.
#pragma once

#include <cstdint>
#include <string>

namespace tolvane::compare::detail {

// $TMPDIR when set and not empty, else /tmp.
std::string scratch_directory();

// Each returns the platform's error number, 0 on success.
int open_scratch_file(const std::string& directory, int& fd);
int write_all(int fd, const void* data, std::size_t length);
// All `length` bytes from `offset`: a file shorter than that is an error (EIO).
int read_all_at(int fd, void* data, std::size_t length, std::uint64_t offset);

}  // namespace tolvane::compare::detail
