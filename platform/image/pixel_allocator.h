#pragma once
// Storage for image pixels. A photo's pixels take tens of megabytes; fresh memory from the system
// costs a page fault per 4 KB page on first touch, which for a 12-megapixel photo outweighs the
// work done on it. Large blocks are therefore aligned to 2 MB and offered to the kernel as huge
// pages, one fault per 2 MB; small ones come from the ordinary heap.
#include <cstddef>
#include <new>

namespace platform {

void* allocate_pixel_bytes(std::size_t bytes);
void free_pixel_bytes(void* p, std::size_t bytes) noexcept;

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocate_pixel_bytes(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { free_pixel_bytes(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const PixelAllocator&, const PixelAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace platform
