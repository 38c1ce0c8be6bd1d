// The report on standard output and how it ends. A closed pipe (EPIPE: the
// reader, `head` say, has all it wants) ends the report quietly with the
// run's own status, as such readers expect; any other refusal is reported
// with the system's reason and status 2. The files asked for are written
// before standard output, so they are whole either way.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>

#include "descriptor_stream.h"

namespace tolvane::program {

// Makes a closed pipe a refused write (EPIPE), not a signal that ends the
// program before its files are written.
void ignore_closed_pipes();

// Writes out what is held and returns the status to end with: `status`, or
// 2 after `PROGRAM: cannot write the report on standard output: REASON`.
int finish_standard_output(std::string_view program, DescriptorBuffer& out, int status);

// Writes what `write` puts into the stream on standard output, then ends it
// as above; the activity is `writing the report on standard output`.
int write_standard_output(std::string_view program, int status,
                          const std::function<void(std::ostream&)>& write);

}  // namespace tolvane::program
