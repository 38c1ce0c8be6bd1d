/*
 * Grows a byte buffer by doubling its capacity until the request fits, from 64 bytes when empty.
 */
#include "byte_buffer.h"

#include <cstdint>

#include "platform.h"

namespace tolvane {

bool buffer_reserve(ByteBuffer& buffer, std::size_t extra) {
  if (extra <= buffer.capacity - buffer.size) return true;
  // With size plus extra within half the range, the doubling below cannot wrap.
  if (extra > SIZE_MAX / 2 - buffer.size) return false;
  std::size_t capacity = buffer.capacity == 0 ? 64 : buffer.capacity;
  while (capacity - buffer.size < extra) capacity *= 2;
  void* grown = platform_reallocate(buffer.data, capacity);
  if (grown == nullptr) return false;
  buffer.data = static_cast<char*>(grown);
  buffer.capacity = capacity;
  return true;
}

bool buffer_init(ByteBuffer& buffer, std::size_t capacity) {
  // Move assignment swaps, so the temporary frees the old block.
  buffer = ByteBuffer{};
  return buffer_reserve(buffer, capacity);
}

}  // namespace tolvane
