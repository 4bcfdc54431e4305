/*
 * Turns the command line into one Options value and answers the questions that depend on it: the
 * help text, the version line and the number of frames to run. A single table maps each option's
 * name to its help and to a function that checks the value and stores it, so parsing and the help
 * text read the same entries. Only --validate stands outside the table, because its value may be
 * left out. Parsing stops at the first bad word and returns no options at all, so values half
 * stored by a failed check never reach the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

// The whole string has to be the number: "12x" stops at the x and fails, as do an empty string, a
// leading plus or a space. `out` is written before the range test, so it may hold a refused number
// when this returns false.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

// std::stof throws on text that is no number and on overflow, and both become false here. It also
// accepts "nan" and "inf", which is why isfinite is tested, and `used` catches trailing text as in
// "60fps".
bool parseFloat(const std::string& s, float lo, float hi, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out) && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

// `value` also decides whether parseOptions takes the next word. The apply of a switch must return
// true: the error text for a refused value appends `value`, which is null for a switch.
struct OptionSpec {
    const char* value;  // name of the value, or nullptr for a switch
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;
};

// Built on the first call and kept. The map sorts by name, so the help lists options
// alphabetically, whatever their order here.
const std::map<std::string, OptionSpec>& table() {
    static const std::map<std::string, OptionSpec> t = {
        {"--help", {nullptr, "show this help (also -h)", [](Options& o, const std::string&) { return o.help = true; }}},
        {"--version", {nullptr, "print the version", [](Options& o, const std::string&) { return o.version = true; }}},
        {"--headless", {nullptr, "run without window or sound device",
                        [](Options& o, const std::string&) { return o.headless = true; }}},
        {"--state-hash", {nullptr, "print a fingerprint of the final state (objects, counters, stored values)",
                          [](Options& o, const std::string&) { return o.stateHash = true; }}},
        {"--real-time", {nullptr, "headless: take each frame's time on the wall clock as well",
                         [](Options& o, const std::string&) { return o.realTime = true; }}},
        {"--autoplay", {nullptr, "the level bot plays the level through the touch controls",
                        [](Options& o, const std::string&) { return o.autoplay = true; }}},
        {"--quiet", {nullptr, "print errors only (the log file keeps every line)",
                     [](Options& o, const std::string&) { return o.quiet = true; }}},
        {"--verbose", {nullptr, "print the game's log lines too, not only warnings and errors",
                       [](Options& o, const std::string&) { return o.verbose = true; }}},
        {"--frames", {"N", "run N frames, then stop (headless and screenshot runs: 600; replays: as recorded)",
                      [](Options& o, const std::string& v) {
                          long long n;
                          // The upper limit fits an int, so the cast below loses nothing. 0 is
                          // accepted and means no frames, unlike the default of -1.
                          if (!parseInt(v, 0, 100000000, n)) return false;
                          o.frames = int(n);
                          return true;
                      }}},
        {"--fps", {"F", "frames per second of the headless runner (1-1000, default 60)",
                   [](Options& o, const std::string& v) { return parseFloat(v, 1.f, 1000.f, o.fps); }}},
        {"--seed", {"S", "seed of the random generator (default 1)", [](Options& o, const std::string& v) {
                        long long n;
                        if (!parseInt(v, 0, (1ll << 62), n)) return false;
                        o.seed = static_cast<unsigned long long>(n);
                        return true;
                    }}},
        {"--data-dir", {"DIR", "folder of the preference store (default: the user's data folder)",
                        [](Options& o, const std::string& v) { o.dataDir = v; return !v.empty(); }}},
        {"--content", {"DIR", "content folder (default: the one shipped with the game)",
                       [](Options& o, const std::string& v) { o.contentDir = v; return !v.empty(); }}},
        {"--scene", {"NAME|INDEX", "start at this scene, by name or scene-list index (default: index 0)",
                     [](Options& o, const std::string& v) { o.scene = v; return !v.empty(); }}},
        {"--input", {"FILE", "scripted input (headless, screenshot and window runs)",
                     [](Options& o, const std::string& v) { o.input = v; return !v.empty(); }}},
        {"--screenshot", {"FILE", "write a PNG of the last frame",
                          [](Options& o, const std::string& v) { o.screenshot = v; return !v.empty(); }}},
        {"--record", {"FILE", "write every input event with its frame number",
                      [](Options& o, const std::string& v) { o.record = v; return !v.empty(); }}},
        {"--replay", {"FILE", "play back a recorded input file",
                      [](Options& o, const std::string& v) { o.replay = v; return !v.empty(); }}},
        {"--windowed", {"WxH", "window size (default 1280x720)", [](Options& o, const std::string& v) {
                            // Splits at the first x: "1280x720" gives "1280" and "720", while
                            // "1280x720x2" leaves "720x2", which parseInt refuses. Both sides are
                            // checked before either is stored.
                            auto x = v.find('x');
                            long long w, h;
                            if (x == std::string::npos || !parseInt(v.substr(0, x), 64, 16384, w) ||
                                !parseInt(v.substr(x + 1), 64, 16384, h))
                                return false;
                            o.width = int(w);
                            o.height = int(h);
                            o.windowedSizeGiven = true;
                            return true;
                        }}},
        {"--fullscreen", {nullptr, "start in fullscreen", [](Options& o, const std::string&) { return o.fullscreen = true; }}},
    };
    return t;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Given without a folder, `validate` holds an empty string, which differs from the nullopt
        // of a run without the option.
        if (a == "--validate") {
            // The folder is optional: the next word, unless it is an option.
            o.validate = (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) ? args[++i] : std::string();
            continue;
        }
        auto it = table().find(a == "-h" ? std::string("--help") : a);
        if (it == table().end()) {
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (it->second.value) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value " + it->second.value;
                return std::nullopt;
            }
            // The next word is taken whatever it looks like: "--scene --quiet" names a scene
            // "--quiet".
            value = args[++i];
        }
        if (!it->second.apply(o, value)) {
            error = "bad value \"" + value + "\" for " + a + " (expected " + it->second.value + ")";
            return std::nullopt;
        }
    }
    return o;
}

std::string versionLine() { return std::string("sniperpost ") + SNIPER_VERSION; }

int framesToRun(const Options& o, int replayFrames) {
    // The order is the precedence: an explicit count, 0 included, beats a replay's length, which
    // beats the headless default.
    if (o.frames >= 0) return o.frames;
    if (!o.replay.empty()) return replayFrames;
    if (o.headless || !o.screenshot.empty()) return kDefaultRunFrames;
    return -1;
}

std::string usage() {
    std::string s = "usage: sniperpost [options]\n\noptions:\n";
    for (const auto& [name, spec] : table()) {
        std::string left = "  " + name + (spec.value ? std::string(" ") + spec.value : "");
        // Help starts at column 26: "  --fps F" is 9 characters and gets 17 spaces. The size is
        // compared first because the unsigned subtraction would wrap for a longer name, which gets
        // one space instead.
        s += left + std::string(left.size() < 26 ? 26 - left.size() : 1, ' ') + spec.help + "\n";
    }
    s += "  --validate [DIR]        check every scene and template (default: the content folder)\n";
    return s;
}

}  // namespace app
