/*
 * Feeds the scene objects, then the game's counters, then the stored values into one running
 * 64-bit hash. Order counts as much as content: the same objects listed in another order give
 * another result.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <cstring>

#include "foundation/CoinsHandler.h"
#include "foundation/HitCounter.h"
#include "platform/prefs/PrefStore.h"

namespace app {
namespace {

// FNV-1a over bytes.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Includes the terminating zero, so "ab" then "c" hashes differently from "a" then "bc".
    void text(const std::string& s) { bytes(s.data(), s.size() + 1); }
    // Takes the raw bytes: a type with padding would bring in undefined bytes, and a string would
    // hash its pointer. 0.0 and -0.0 count as different.
    template <class T>
    void value(const T& v) { bytes(&v, sizeof v); }
    void vec(platform::Vec3 v) { value(v.x); value(v.y); value(v.z); }
};

}  // namespace

uint64_t stateHash(platform::Engine& engine) {
    Hasher h;
    for (platform::SceneObject* o : engine.sceneObjects()) {
        h.text(o->name());
        h.value(o->activeSelf());
        h.vec(o->transform().position());
        platform::Quat q = o->transform().rotation();
        h.value(q.x); h.value(q.y); h.value(q.z); h.value(q.w);
    }
    h.value(game::HitCounter::deathHitCounter);
    h.value(game::HitCounter::specialForceHitCounter);
    h.value(game::HitCounter::isClearOrOver);
    h.value(game::HitCounter::playerHealthMy);
    h.value(game::CoinsHandler::CoinsTotal);
    for (const auto& [key, v] : engine.prefs().values()) {
        h.text(key);
        // The index of the held type goes in first, so equal bytes stored as different types still
        // differ.
        h.value(v.index());
        std::visit([&](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) h.text(x);
            else h.value(x);
        }, v);
    }
    return h.h;
}

std::string hexHash(uint64_t hash) {
    // Sixteen digits and the terminating zero; 255 gives 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace app
