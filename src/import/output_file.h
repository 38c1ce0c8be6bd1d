// A file the import writes: made under a temporary name in its directory,
// filled through a buffer, and given its own name only once the whole import
// has succeeded, so that no half-written file ever looks complete. Every
// call goes through the platform seam.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::import {

struct OutputFile {
  std::string path;       // the name it gets at the end
  std::string temporary;  // the name it is written under
  int fd = -1;
  std::vector<char> buffer;
  std::string problem;  // set by a failure: what and the system's reason
};

// Whether `path` names an existing file (or anything else).
bool path_exists(const std::string& path);

// Creates the temporary file beside `path`; false with the problem set.
bool create_output(OutputFile& file, const std::string& path);

// Adds bytes; false with the problem set when a write is refused.
bool put_output(OutputFile& file, std::string_view bytes);
// Room for `size` bytes at the end of the buffer, to be filled at once.
char* reserve_output(OutputFile& file, std::size_t size);

// Writes out what is held and closes the file; false with the problem set.
bool finish_output(OutputFile& file);

// Gives the finished file its name; false with the problem set.
bool publish_output(OutputFile& file);

// Removes the temporary file (on any failure of the import).
void discard_output(OutputFile& file);

}  // namespace tolvane::import
