// Connections between unit numbers and streams: the console units that exist
// from start-up, files opened for reading or created for writing, reconnection
// by file identity, record buffers, stream buffers and the exit path's close.
//
// Every failure here ends the run through the diagnostics; nothing returns an
// error to the caller.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "byte_buffer.h"
#include "diagnostics.h"
#include "platform.h"

namespace tolvane {

enum ConnectionStatus { STATUS_OLD, STATUS_REPLACE };
enum ConnectionAction { ACTION_READ, ACTION_WRITE };

// How far a reading connection has come towards the end of its data.
enum EndOfDataState {
  END_OF_DATA_NOT_MET,  // data may follow
  END_OF_DATA_MET,      // the end was met once and a line end delivered in its place
};

inline constexpr int32_t UNIT_STDIN = 5;
inline constexpr int32_t UNIT_STDOUT = 6;
inline constexpr int32_t UNIT_STDERR = 0;

// Stream buffer of the console streams (not on a terminal). Its size shows:
// redirected console lines reach their file in blocks of this many bytes.
inline constexpr std::size_t BUFFER_SIZE = 8192;
// Stream buffer of opened files; only the number of system calls depends on it.
inline constexpr std::size_t FILE_BUFFER_SIZE = 1 << 16;

inline constexpr int64_t RECORD_LIMIT_CONSOLE = 1073741824;
inline constexpr int64_t RECORD_LIMIT_FILE = 2147483647;

namespace detail {

// An open descriptor with its one buffer. A reading stream keeps the unread
// bytes [read_pos, read_end) of its buffer; a writing stream keeps `pending`
// bytes not yet written. Offsets are those of the descriptor itself, so files
// of any length are read and written in sequence.
struct UnixStream {
  int fd = -1;
  bool owns_fd = true;       // console descriptors stay open when closed
  bool unbuffered = false;   // a terminal: every record is written at once
  bool directory = false;    // the descriptor is a directory's
  int64_t file_length = -1;  // -1 when the file cannot be positioned
  dev_t device = 0;          // the file's identity, for the same-file test,
  ino_t inode = 0;           // taken once when the stream is made
  ByteBuffer buffer;         // capacity is the stream buffer size
  std::size_t read_pos = 0;
  std::size_t read_end = 0;
  // What the reader of the stream's lines keeps of them, as bytes only it
  // gives a meaning to (input/line_cache.h); all zero is nothing known.
  // `fill_cache` is about the bytes of the last fill, and every fill zeroes
  // it; `line_cache` is about the lines read so far and stays.
  alignas(8) unsigned char fill_cache[16] = {};
  alignas(8) unsigned char line_cache[8] = {};
  std::size_t pending = 0;  // bytes of `buffer` not yet written
  // A file that held data before this open emptied it: its bytes are given
  // to the device as they come (see unix_stream.cpp).
  bool write_back_as_written = false;
  int64_t bytes_written = 0;
  int64_t write_back_started = 0;  // bytes whose write-back has been asked for
};

}  // namespace detail

// Streams live in memory from the platform seam.
struct StreamDeleter {
  void operator()(detail::UnixStream* s) const;
};
using StreamHandle = std::unique_ptr<detail::UnixStream, StreamDeleter>;

struct Connection {
  int32_t unit_number = 0;
  StreamHandle s;  // absent until an open succeeds
  OwnedText file;  // the name as the open passed it
  EndOfDataState end_of_data = END_OF_DATA_NOT_MET;
  int64_t max_record_length = RECORD_LIMIT_FILE;
  ByteBuffer record;  // the record under construction (writing)
};

// Connects units 5, 6 and 0 to standard input, output and error. Also ignores
// SIGPIPE, so a closed pipe is a write failure that gets reported.
void init_units();

// The connection of a unit number, or null when the table has no entry.
Connection* find_unit(int32_t unit);

namespace detail {

// Direct index of the connection table for the small unit numbers the tool
// uses, so that the lookup every statement makes can be inline.
inline constexpr int32_t UNIT_SLOTS = 64;
extern Connection* unit_slots[UNIT_SLOTS];

Connection& connection_for_slow(const StatementContext& ctx);

}  // namespace detail

// The connection a statement works on; a unit that is not connected ends the
// run with a diagnostic of that statement.
inline Connection& connection_for(const StatementContext& ctx) {
  if (ctx.unit >= 0 && ctx.unit < detail::UNIT_SLOTS) {
    Connection* c = detail::unit_slots[ctx.unit];
    if (c != nullptr && c->s) return *c;
  }
  return detail::connection_for_slow(ctx);
}

// Text fields are blank-padded: their trailing blanks are no part of a name
// (other characters, tabs included, are).
inline std::string_view without_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The open statement: connects `unit` to the file `name` (trailing blanks are
// not part of it), or reconnects it under the same-file rule.
void open_unit(const StatementContext& ctx, int32_t unit, std::string_view name,
               ConnectionStatus status, ConnectionAction action);

// The close statement: writes out what is buffered and releases the unit.
void close_unit(const StatementContext& ctx, int32_t unit);

// File name of a unit without trailing blanks; empty for an entry that has no
// file; nothing when the table has no entry.
std::optional<std::string_view> filename_from_unit(int32_t unit);

// The exit path's close of every connection still in the table, console units
// included, in unit order.
void close_units();

// Record side of a write statement. Every data line passes here three times
// per record, so the common cases are inline and the rest lives in records.cpp.
inline void record_begin(Connection& c) { c.record.size = 0; }

namespace detail {
char* record_extend_slow(const StatementContext& ctx, Connection& c, std::size_t n);
void record_emit_slow(const StatementContext& ctx, Connection& c);
}  // namespace detail

// Reserves `n` bytes at the end of the record; memory refused ends the run
// with the statement's diagnostic.
inline char* record_extend(const StatementContext& ctx, Connection& c, std::size_t n) {
  ByteBuffer& record = c.record;
  if (n > record.capacity - record.size) return detail::record_extend_slow(ctx, c, n);
  char* piece = record.data + record.size;
  record.size += n;
  return piece;
}

// Hands the finished record to the stream in one piece: into the stream
// buffer when it fits in what is left of it, else through the slow path,
// which writes the buffer out first (or writes at once when unbuffered).
inline void record_emit(const StatementContext& ctx, Connection& c) {
  detail::UnixStream& s = *c.s;
  const std::size_t length = c.record.size;
  if (s.unbuffered || length > s.buffer.capacity - s.pending) {
    detail::record_emit_slow(ctx, c);
    return;
  }
  std::memcpy(s.buffer.data + s.pending, c.record.data, length);
  s.pending += length;
  c.record.size = 0;
}

// The same for a caller that reports a refused write later itself: reserves
// `n` bytes at the end of the stream buffer of a writing connection, or gives
// null when they do not fit in what is left of it (or the stream writes at
// once); then stream_put hands the bytes over as record_emit would and
// returns the platform's error number of a refused write, 0 otherwise.
inline char* stream_reserve(Connection& c, std::size_t n) {
  detail::UnixStream& s = *c.s;
  if (s.unbuffered || n > s.buffer.capacity - s.pending) return nullptr;
  char* room = s.buffer.data + s.pending;
  s.pending += n;
  return room;
}
[[nodiscard]] int stream_put(Connection& c, const char* data, std::size_t n);

// Refills the read buffer of a stream. Returns the bytes now available, 0 at
// the end of the data; a read the platform refuses ends the run with the
// reading statement's diagnostic and the platform's text.
namespace detail {
std::size_t stream_fill(const StatementContext& ctx, UnixStream& s);
}  // namespace detail

}  // namespace tolvane
