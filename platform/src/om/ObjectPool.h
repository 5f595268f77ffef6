#pragma once
// Room for model objects: blocks of a few sizes cut in order from large chunks, so that the
// objects a plant makes one after the other lie close together and a walk over them reads
// memory in runs. Freed blocks are given out again for their size; the chunks stay for the
// life of the process. Sanitized builds use the plain allocator, which sees every misuse.
#include <cstddef>

namespace KOVStandIn {

// Null when no room is left.
void* AllocateObject(std::size_t size) noexcept;
void FreeObject(void* object, std::size_t size) noexcept;
// For the rare path that has no size (a constructor that throws after a nothrow new).
void FreeObjectOfUnknownSize(void* object) noexcept;

}  // namespace KOVStandIn
