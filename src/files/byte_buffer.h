// A growable run of bytes whose growth can fail without throwing, so that each
// caller reports refused memory with the diagnostic that fits it. Its memory
// comes through the platform seam.
#pragma once

#include <cstddef>
#include <utility>

namespace tolvane {

void platform_free(void* block);

struct ByteBuffer {
  char* data = nullptr;
  std::size_t size = 0;      // bytes in use
  std::size_t capacity = 0;  // bytes allocated

  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ByteBuffer(ByteBuffer&& other) noexcept
      : data(std::exchange(other.data, nullptr)),
        size(std::exchange(other.size, 0)),
        capacity(std::exchange(other.capacity, 0)) {}
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    std::swap(data, other.data);
    std::swap(size, other.size);
    std::swap(capacity, other.capacity);
    return *this;
  }
  ~ByteBuffer() { platform_free(data); }
};

// Makes room for `extra` bytes beyond `size`, at least doubling the capacity
// when it grows. Returns false when memory is refused (the reason is always
// ENOMEM); the buffer is then unchanged.
bool buffer_reserve(ByteBuffer& buffer, std::size_t extra);

// Allocates an empty buffer of `capacity` bytes; false when memory is refused.
bool buffer_init(ByteBuffer& buffer, std::size_t capacity);

}  // namespace tolvane
