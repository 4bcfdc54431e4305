// ComponentMemory: where components live.
//
// Why it exists: a soldier is a dozen components made one after another,
// and a crowd's frame walks them soldier by soldier. From the general heap
// they land among the vectors, strings and physics objects made at the
// same time, each with the allocator's header. The frame reads as many
// cache lines either way, but scattered: the processor can neither fetch
// ahead of the walk nor keep the translations of its pages at hand, and
// 3,000 soldiers took about 8 % longer a frame (3-14 % in paired runs).
// Here components are laid side by side in the order they are made, and a
// component that goes leaves its place to the next of its size. Those
// aligned to a cache line have a run of chunks of their own, so that they
// pack without gaps.
//
// What keeps it valid: every component is made and destroyed through
// Component's own operator new and delete, which call these with the
// component's full size (its destructor is virtual). Places are never
// handed back to the heap while the process runs; what a scene held serves
// the next scene's components.
//
// The sanitizer build takes every component from the heap, so a stale
// pointer to a destroyed component is still caught there.
#pragma once

#include <cstddef>

namespace platform::component_memory {

// Components larger than this come from the heap.
constexpr size_t kLargestPooled = 2048;
// The widest alignment the storage gives: a cache line. Colliders ask for
// one (a crowd's physics step reads the line that holds a collider's shape),
// and a soldier's hit boxes then lie next to each other as they were made.
// Wider ones come from the heap.
constexpr size_t kWidestPooledAlignment = 64;

// Memory for a component of `size` bytes, aligned for any component of
// ordinary alignment, or to `alignment` (a power of two, of which `size` is
// a multiple, as for any type). Throws std::bad_alloc when there is no
// memory left.
void* take(size_t size, size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__);
// Gives back memory from take(), with the size and alignment it was taken with.
void give(void* place, size_t size, size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__) noexcept;

}  // namespace platform::component_memory
