#include "platform/image/pixel_allocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace platform {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
bool is_large(std::size_t bytes) { return bytes >= 2 * kHugePage; }
}  // namespace

void* allocate_pixel_bytes(std::size_t bytes) {
  if (!is_large(bytes)) return ::operator new(bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
  // Only advice: where huge pages are off, the block works as ordinary memory.
  (void)madvise(p, rounded, MADV_HUGEPAGE);
  return p;
}

void free_pixel_bytes(void* p, std::size_t bytes) noexcept {
  if (!is_large(bytes)) {
    ::operator delete(p);
    return;
  }
  std::free(p);
}

}  // namespace platform
