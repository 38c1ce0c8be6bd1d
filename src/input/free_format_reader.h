// The free-format reader: every value the tool reads. A read statement is
// begin_read, one read_item per target, end_read. Values are separated by
// blanks, tabs, commas, semicolons and line ends; a slash ends the statement's
// input; r*value repeats a value; a statement continues over further lines and
// skips the rest of its last line. Any failure (end of file, a value that does
// not suit its target) ends the run with the statement's diagnostic.
#pragma once

#include "read_statement.h"
// The typed targets are inline, with their common case: a data record reads
// eleven of them, and a call apiece costs a tenth of the reading.
#include "typed_items.h"
