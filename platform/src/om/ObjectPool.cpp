#include "om/ObjectPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KOV_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOV_PLAIN_ALLOCATION 1
#endif
#endif

namespace KOVStandIn {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunk = 256 * 1024;
// Chunks are cut from regions on large pages where the system gives them, so that a walk
// over a big plant, which reads a few objects of each kind per step, keeps its pages in the
// translation cache.
constexpr std::size_t kLargePage = 2 * 1024 * 1024;
constexpr std::size_t kRegion = 16 * kLargePage;

struct FreeBlock {
  FreeBlock* next;
};

// Blocks of one size, cut from chunks in order, so that objects of one class made one after
// the other lie one after the other; a freed block is the next one given out.
struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::vector<char*> chunks;  // kept for the life of the process, as the blocks in them
};

struct Pools {
  std::mutex lock;
  SizeClass classes[kClasses];
  char* region = nullptr;  // what is left of the region chunks are cut from
  char* regionEnd = nullptr;
};

// A new chunk: from the region, or from the general heap when no region can be had.
char* NewChunk(Pools& pools) {
  if (static_cast<std::size_t>(pools.regionEnd - pools.region) < kChunk) {
    void* mapped = mmap(nullptr, kRegion + kLargePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
      return static_cast<char*>(::operator new(kChunk, std::nothrow));
    // Aligned on a large page; the part before the alignment stays unused.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    pools.region = reinterpret_cast<char*>(aligned);
    pools.regionEnd = pools.region + kRegion;
    madvise(pools.region, kRegion, MADV_HUGEPAGE);
  }
  char* chunk = pools.region;
  pools.region += kChunk;
  return chunk;
}

Pools& ThePools() {
  static Pools* pools = new Pools;  // never destroyed: objects may go after static teardown
  return *pools;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

bool Plain(std::size_t size) {
#ifdef KOV_PLAIN_ALLOCATION
  static_cast<void>(size);
  return true;
#else
  return size == 0 || size > kLargest;
#endif
}

void Give(SizeClass& sizeClass, void* object) {
  auto* block = static_cast<FreeBlock*>(object);
  block->next = sizeClass.free;
  sizeClass.free = block;
}

}  // namespace

void* AllocateObject(std::size_t size) noexcept {
  if (Plain(size))
    return ::operator new(size, std::nothrow);
  const std::size_t block = (ClassOf(size) + 1) * kGrain;
  Pools& pools = ThePools();
  const std::lock_guard<std::mutex> guard(pools.lock);
  SizeClass& sizeClass = pools.classes[ClassOf(size)];
  if (FreeBlock* reused = sizeClass.free) {
    sizeClass.free = reused->next;
    return reused;
  }
  if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < block) {
    char* chunk = NewChunk(pools);
    if (!chunk)
      return nullptr;
    sizeClass.chunks.push_back(chunk);
    sizeClass.next = chunk;
    sizeClass.end = chunk + kChunk - kChunk % block;
  }
  void* made = sizeClass.next;
  sizeClass.next += block;
  return made;
}

void FreeObject(void* object, std::size_t size) noexcept {
  if (!object)
    return;
  if (Plain(size)) {
    ::operator delete(object);
    return;
  }
  Pools& pools = ThePools();
  const std::lock_guard<std::mutex> guard(pools.lock);
  Give(pools.classes[ClassOf(size)], object);
}

void FreeObjectOfUnknownSize(void* object) noexcept {
  if (!object)
    return;
#ifndef KOV_PLAIN_ALLOCATION
  Pools& pools = ThePools();
  const std::lock_guard<std::mutex> guard(pools.lock);
  const auto address = reinterpret_cast<std::uintptr_t>(object);
  for (SizeClass& sizeClass : pools.classes)
    for (char* chunk : sizeClass.chunks)
      if (address >= reinterpret_cast<std::uintptr_t>(chunk) &&
          address < reinterpret_cast<std::uintptr_t>(chunk) + kChunk) {
        Give(sizeClass, object);
        return;
      }
#endif
  ::operator delete(object);
}

}  // namespace KOVStandIn
