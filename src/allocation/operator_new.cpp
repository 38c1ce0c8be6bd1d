#include <cstddef>
#include <new>

#include "allocation.h"
#include "files/platform.h"

// Over-aligned forms are left to the standard library: nothing here asks for
// them, and they keep their own pairing of allocation and release.

void* operator new(std::size_t bytes) {
  void* block = tolvane::platform_allocate(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new[](std::size_t bytes) { return ::operator new(bytes); }

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return tolvane::platform_allocate(bytes);
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return tolvane::platform_allocate(bytes);
}

void operator delete(void* block) noexcept { tolvane::platform_free(block); }
void operator delete[](void* block) noexcept { tolvane::platform_free(block); }
void operator delete(void* block, std::size_t) noexcept { tolvane::platform_free(block); }
void operator delete[](void* block, std::size_t) noexcept { tolvane::platform_free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { tolvane::platform_free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  tolvane::platform_free(block);
}
