/*
 * Replaces the program's global operator new and delete, counting requests.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> count{0};
}

namespace core_test {
long long allocations() { return count.load(); }
}  // namespace core_test

void* operator new(std::size_t n) {
  count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken for running out of memory.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
