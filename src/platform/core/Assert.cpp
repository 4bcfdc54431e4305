/*
 * Prints a broken invariant's place, reason and condition to stderr and flushes before abort(),
 * which need not flush streams.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

void assertionFailed(const char* condition, const char* reason, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, reason, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform::detail
