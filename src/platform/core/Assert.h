// Checks of the engine's own invariants in debug builds: a broken one is a
// fault in the engine, never in content, so it stops the program at once
// with the reason instead of corrupting a frame. Release builds compile the
// checks away.
//
//   SNIPER_ASSERT(c->slot_[list] < 0, "a component joins a hook list twice");
#pragma once

namespace platform::detail {
[[noreturn]] void assertionFailed(const char* condition, const char* reason, const char* file, int line);
}  // namespace platform::detail

#ifdef NDEBUG
#define SNIPER_ASSERT(condition, reason) ((void)0)
#else
#define SNIPER_ASSERT(condition, reason) \
    ((condition) ? (void)0 : ::platform::detail::assertionFailed(#condition, reason, __FILE__, __LINE__))
#endif
