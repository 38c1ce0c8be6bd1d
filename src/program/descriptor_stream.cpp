/*
 * Collects stream output in a fixed buffer and hands it to write_all when the buffer fills, on a
 * flush and at finish. These paths meet in drain, which keeps the first error; after that, output
 * is refused. Destruction writes nothing, so finish must be called last.
 */
#include "descriptor_stream.h"

#include <cstring>

#include "messages.h"

namespace tolvane::program {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

bool DescriptorBuffer::drain() {
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  // held is taken first because setp moves pptr back to the start. Emptying before the write means
  // refused bytes are not sent again.
  setp(buffer_, buffer_ + sizeof buffer_);
  if (error_ != 0) return false;
  error_ = write_all(fd_, std::string_view(buffer_, held));
  return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // A call with eof asks only for a flush, so success is returned without storing a character.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize count) {
  if (error_ != 0) return 0;
  std::streamsize done = 0;
  while (done < count) {
    std::streamsize room = epptr() - pptr();
    if (room == 0) {
      if (!drain()) return done;
      room = epptr() - pptr();
    }
    const std::streamsize part = std::min(room, count - done);
    std::memcpy(pptr(), data + done, static_cast<std::size_t>(part));
    pbump(static_cast<int>(part));
    done += part;
  }
  return done;
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

int DescriptorBuffer::finish() {
  drain();
  return error_;
}

}  // namespace tolvane::program
