// Report files (a page, a table) written whole or not at all: the report
// goes to a new file of a temporary name in the same directory, which takes
// the file's name only once every byte is written and the file is closed.
// A run that fails, is refused or ends early never leaves a cut file
// looking whole, and a file of that name from before stays as it was.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace tolvane::program {

// Writes what `write` puts into the stream to the file `path`; returns the
// system's error number of the first refusal (open, write, close or
// rename), 0 when the file is complete. The temporary file is removed on
// every way out, an exception from `write` included. A path that names a
// device, a pipe or a socket is written in place.
int write_report_file(std::string_view path, const std::function<void(std::ostream&)>& write);

// The same, said when it fails: `PROGRAM: PATH: cannot write WHAT: REASON`
// on standard error (`the page`, `the table`), and false. Sets the activity
// to `writing WHAT PATH` for the message of refused memory.
bool write_named_report(std::string_view program, const std::string& path, std::string_view what,
                        const std::function<void(std::ostream&)>& write);

// The temporary name beside `path`: `DIR/.NAME.tmp-PID-N`, N counting the
// report files of the run.
std::string temporary_name(std::string_view path);

}  // namespace tolvane::program
