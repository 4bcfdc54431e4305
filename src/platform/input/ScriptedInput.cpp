/*
 * Turns a line-based text of timed events into touches, keys, mouse moves, controller changes and
 * operation calls played back frame by frame, and writes events back as the same text. load reads
 * a file and hands it to parse, which splits each line into words, builds one event from them and
 * finally sorts by frame. toText goes the opposite way with matching quoting and number formats,
 * so a change to the reader needs the same change in the writer. ScriptedInput registers as a
 * feeder of the engine's Input, which must therefore exist first, and walks the sorted events with
 * a cursor.
 */
#include "platform/input/ScriptedInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// ---- words of one line ------------------------------------------------------

bool needsQuotes(std::string_view w) {
    // An empty word written bare would vanish between the spaces and change the word count of the
    // line, so it is written as a pair of quotes.
    if (w.empty()) return true;
    return std::any_of(w.begin(), w.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\' || c == '\n' || c == '\r';
    });
}

// Writes a word so that splitWords gives back the same characters. For example, a "b becomes "a
// \"b", while a plain word such as Fire stays bare.
std::string quotedWord(std::string_view w) {
    if (!needsQuotes(w)) return std::string(w);
    std::string out = "\"";
    for (char c : w) {
        if (c == '"' || c == '\\') out += '\\';
        // A line break has to be escaped even inside quotes, because parse cuts the text at each
        // newline before splitWords sees any quote.
        if (c == '\n') { out += "\\n"; continue; }
        if (c == '\r') { out += "\\r"; continue; }
        out += c;
    }
    return out + "\"";
}

// Splits a line into words; a '#' outside quotes starts a comment.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    // Words are appended to what the caller passes in, so it should start empty. On failure it may
    // already hold the words before the bad one.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // The carriage return counts as a blank, so files with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') { closed = true; break; }
                if (d == '\\') {
                    // A backslash as the last character has nothing to escape; leaving here keeps
                    // closed false, and the line is refused as unterminated.
                    if (i >= line.size()) break;
                    char esc = line[i++];
                    // Only n and r have a special meaning after a backslash; another character
                    // stands for itself, which covers the quote and the backslash that quotedWord
                    // escapes.
                    word += esc == 'n' ? '\n' : esc == 'r' ? '\r' : esc;
                } else {
                    word += d;
                }
            }
            if (!closed) { error = "unterminated quoted word"; return false; }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// to_chars without a precision gives the shortest text that reads back as the same float,
// independent of the locale: 0.1f becomes 0.1. That exactness is what lets a saved script replay
// the same values.
std::string number(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The whole word must be used up: for 1.5x the conversion stops at the x, so r.ptr is not the end
// and the word is refused. out may already have been written by then, so it counts only when the
// result is true.
bool readFloat(const std::string& w, float& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// Serves the signed ids and the unsigned frame number alike. Values that don't fit the type are
// refused, and so is -1 for an unsigned one.
template <class Int>
bool readInt(const std::string& w, Int& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// Reads the values of one line from left to right, keeping its place in at. It holds references to
// the caller's words and error text, so it must not outlive them.
struct LineReader {
    const std::vector<std::string>& words;
    std::string& error;
    size_t at = 2;  // after frame and verb

    // Must pass before integer or real is called, since those index words without a bounds check.
    // The limits include the frame and the verb, which the message takes off again: limits of 5
    // and 5 are reported as "takes 3 values".
    bool expectCount(size_t minWords, size_t maxWords) {
        if (words.size() < minWords || words.size() > maxWords) {
            error = "\"" + words[1] + "\" takes " +
                    (minWords == maxWords ? std::to_string(minWords - 2)
                                          : std::to_string(minWords - 2) + " to " + std::to_string(maxWords - 2)) +
                    " values, found " + std::to_string(words.size() - 2);
            return false;
        }
        return true;
    }
    bool integer(int& out, const char* what) {
        if (!readInt(words[at], out)) { error = std::string(what) + " \"" + words[at] + "\" is not a whole number"; return false; }
        ++at;
        return true;
    }
    bool real(float& out, const char* what) {
        if (!readFloat(words[at], out)) { error = std::string(what) + " \"" + words[at] + "\" is not a number"; return false; }
        ++at;
        return true;
    }
    // The && fixes the order: x is read and at moves on before y is read, and a bad x leaves y
    // unread.
    bool point(Vec2& out) { return real(out.x, "x") && real(out.y, "y"); }
};

// Reads the optional argument at the end of a call, starting at words[at]. No words left means no
// argument. Otherwise the count must fit exactly: with at = 4, a vec2 line has 7 words and the
// other kinds have 6.
bool parseArgument(const std::vector<std::string>& words, size_t at, OpArg& out, std::string& error) {
    if (at == words.size()) { out = OpArg::none(); return true; }
    if (words[at] == "vec2") {
        Vec2 v;
        // The size test comes first, so the two reads behind it can't index past the end.
        if (words.size() != at + 3 || !readFloat(words[at + 1], v.x) || !readFloat(words[at + 2], v.y)) {
            error = "a vec2 argument is written as vec2 <x> <y>";
            return false;
        }
        out = OpArg::of(v);
        return true;
    }
    if (words.size() != at + 2) { error = "an argument is written as <kind> <value>"; return false; }
    const std::string& kind = words[at];
    const std::string& value = words[at + 1];
    if (kind == "text") { out = OpArg::of(value); return true; }
    if (kind == "int") {
        int i = 0;
        if (!readInt(value, i)) { error = "\"" + value + "\" is not a whole number"; return false; }
        out = OpArg::of(i);
        return true;
    }
    if (kind == "float") {
        float f = 0;
        if (!readFloat(value, f)) { error = "\"" + value + "\" is not a number"; return false; }
        out = OpArg::of(f);
        return true;
    }
    if (kind == "bool") {
        if (value != "true" && value != "false") { error = "\"" + value + "\" is not true or false"; return false; }
        out = OpArg::of(value == "true");
        return true;
    }
    error = "unknown argument kind \"" + kind + "\" (text, int, float, bool or vec2)";
    return false;
}

// Each text starts with its own blank, so a call without an argument ends right after the
// operation name. The kind words must match those in parseArgument.
std::string argumentText(const OpArg& a) {
    switch (a.kind) {
        case OpArg::Kind::None: return "";
        case OpArg::Kind::Text: return " text " + quotedWord(a.text);
        // Int and Float share the number field; the cast writes an Int without a fraction, which
        // readInt would refuse.
        case OpArg::Kind::Int: return " int " + std::to_string(static_cast<long long>(a.number));
        case OpArg::Kind::Float: return " float " + number(static_cast<float>(a.number));
        case OpArg::Kind::Bool: return std::string(" bool ") + (a.flag ? "true" : "false");
        case OpArg::Kind::Vector2: return " vec2 " + number(a.vector.x) + " " + number(a.vector.y);
    }
    return "";
}

// Builds the pad event in a local and sets out.pad only at the end, so a refused line leaves out
// without one.
bool parsePadLine(const std::vector<std::string>& words, ScriptedEvent& out, std::string& error) {
    const std::string& verb = words[1];
    LineReader r{words, error};
    PadEvent e;
    using K = PadEvent::Kind;
    if (verb == "pad-connect" || verb == "pad-disconnect") {
        if (!r.expectCount(3, 3) || !r.integer(e.pad, "controller")) return false;
        e.kind = verb == "pad-connect" ? K::Connect : K::Disconnect;
    } else if (verb == "pad-down" || verb == "pad-up") {
        if (!r.expectCount(4, 4) || !r.integer(e.pad, "controller")) return false;
        const PadButton b = padButtonNamed(words[3]);
        // Count is what the name lookup returns for an unknown name, so it must be caught here
        // before it is stored as a button index.
        if (b == PadButton::Count) { error = "unknown controller button \"" + words[3] + "\""; return false; }
        e.kind = verb == "pad-down" ? K::Press : K::Release;
        e.what = static_cast<int>(b);
    } else if (verb == "pad-axis") {
        if (!r.expectCount(5, 5) || !r.integer(e.pad, "controller")) return false;
        const PadAxis a = padAxisNamed(words[3]);
        if (a == PadAxis::Count) { error = "unknown controller axis \"" + words[3] + "\""; return false; }
        // integer left at on word 3, the axis name, which was looked up directly; the value is
        // word 4.
        r.at = 4;
        if (!r.real(e.value, "value")) return false;
        // Written as a negated range so that NaN, which from_chars accepts as a number, is refused
        // too: both comparisons are false for it.
        if (!(e.value >= -1.f && e.value <= 1.f)) { error = "axis value \"" + words[4] + "\" is not in -1..1"; return false; }
        e.kind = K::Axis;
        e.what = static_cast<int>(a);
    } else {
        error = "unknown event \"" + verb + "\"";
        return false;
    }
    out.pad = e;
    return true;
}

std::string padEventText(const PadEvent& e) {
    const std::string pad = " " + std::to_string(e.pad);
    using K = PadEvent::Kind;
    switch (e.kind) {
        case K::Connect: return "pad-connect" + pad;
        case K::Disconnect: return "pad-disconnect" + pad;
        case K::Press: return "pad-down" + pad + " " + quotedWord(padButtonName(static_cast<PadButton>(e.what)));
        case K::Release: return "pad-up" + pad + " " + quotedWord(padButtonName(static_cast<PadButton>(e.what)));
        case K::Axis:
            return "pad-axis" + pad + " " + quotedWord(padAxisName(static_cast<PadAxis>(e.what))) + " " + number(e.value);
    }
    return "";
}

// Fills out from one non-empty line: frame first, then the verb that decides how many values
// follow. A call sets out.call, a controller line sets out.pad, and the rest set out.input; feed
// and eventText rely on that split.
bool parseLine(const std::vector<std::string>& words, ScriptedEvent& out, std::string& error) {
    if (words.size() < 2) { error = "expected <frame> <event> ..."; return false; }
    // Frames count from 1, so 0 is refused although it is a valid unsigned number.
    if (!readInt(words[0], out.frame) || out.frame == 0) {
        error = "frame \"" + words[0] + "\" is not a frame number (1 or more)";
        return false;
    }
    const std::string& verb = words[1];
    LineReader r{words, error};
    using E = InputEvent;
    int id = 0;
    Vec2 p;
    if (verb == "touch-down" || verb == "touch-move") {
        if (!r.expectCount(5, 5) || !r.integer(id, "finger") || !r.point(p)) return false;
        out.input = verb == "touch-down" ? E::touchDown(id, p) : E::touchMove(id, p);
    } else if (verb == "touch-up" || verb == "touch-cancel") {
        if (!r.expectCount(3, 3) || !r.integer(id, "finger")) return false;
        out.input = verb == "touch-up" ? E::touchUp(id) : E::touchCancel(id);
    } else if (verb == "key-down" || verb == "key-up") {
        if (!r.expectCount(3, 3)) return false;
        out.input = verb == "key-down" ? E::keyDown(words[2]) : E::keyUp(words[2]);
    } else if (verb == "mouse-move") {
        // Counted by hand because 4 or 6 words are fine but 5 are not, as a motion needs both
        // parts; expectCount can only check a range.
        if (words.size() != 4 && words.size() != 6) { error = "\"mouse-move\" takes <x> <y> [<dx> <dy>]"; return false; }
        if (!r.point(p)) return false;
        // NaN in x marks a move written without its motion. The position before it isn't known
        // here, so parse looks for the mark and fills in the difference.
        Vec2 motion{std::numeric_limits<float>::quiet_NaN(), 0};
        if (words.size() == 6 && !r.point(motion)) return false;
        out.input = E::mouseMove(p, motion);
    } else if (verb == "mouse-down" || verb == "mouse-up") {
        if (!r.expectCount(3, 3) || !r.integer(id, "button")) return false;
        out.input = verb == "mouse-down" ? E::mouseDown(id) : E::mouseUp(id);
    } else if (verb == "mouse-wheel") {
        if (!r.expectCount(4, 4) || !r.point(p)) return false;
        out.input = E::mouseWheel(p);
    } else if (verb.starts_with("pad-")) {
        // Unknown verbs that begin with pad- are reported by parsePadLine, so this returns its
        // result directly.
        return parsePadLine(words, out, error);
    } else if (verb == "call") {
        if (words.size() < 4) { error = "\"call\" takes <object> <operation> [<kind> <value>]"; return false; }
        ScriptedCall call{words[2], words[3], {}};
        if (!parseArgument(words, 4, call.argument, error)) return false;
        out.call = std::move(call);
    } else {
        error = "unknown event \"" + verb + "\"";
        return false;
    }
    return true;
}

// Writes one event as a line that parseLine can read. lastMouse is carried from call to call, so
// events must be passed in the order in which they are written.
std::string eventText(const ScriptedEvent& e, Vec2& lastMouse) {
    std::string f = std::to_string(e.frame) + " ";
    if (e.pad) return f + padEventText(*e.pad);
    if (e.call)
        return f + "call " + quotedWord(e.call->object) + " " + quotedWord(e.call->operation) + argumentText(e.call->argument);
    const InputEvent& in = e.input;
    auto at = [](Vec2 v) { return number(v.x) + " " + number(v.y); };
    using K = InputEvent::Kind;
    switch (in.kind) {
        case K::TouchDown: return f + "touch-down " + std::to_string(in.id) + " " + at(in.position);
        case K::TouchMove: return f + "touch-move " + std::to_string(in.id) + " " + at(in.position);
        case K::TouchUp: return f + "touch-up " + std::to_string(in.id);
        case K::TouchCancel: return f + "touch-cancel " + std::to_string(in.id);
        case K::KeyDown: return f + "key-down " + quotedWord(in.key);
        case K::KeyUp: return f + "key-up " + quotedWord(in.key);
        // With the last position at 10 10, a move to 15 12 with motion 5 2 is written without the
        // motion, because parse works out the same 5 2. A motion of 7 2, as when the pointer is
        // held at an edge, has to be written out.
        case K::MouseMove: {
            std::string s = f + "mouse-move " + at(in.position);
            // The motion is written only where it is not simply the change.
            if (in.delta != in.position - lastMouse) s += " " + at(in.delta);
            // Updated whether or not the motion was written, as parse does, so that both sides
            // take the next difference from the same point.
            lastMouse = in.position;
            return s;
        }
        case K::MouseDown: return f + "mouse-down " + std::to_string(in.id);
        case K::MouseUp: return f + "mouse-up " + std::to_string(in.id);
        case K::MouseWheel: return f + "mouse-wheel " + at(in.delta);
    }
    return f;
}


// "#! <key> <value>" of a recording's header. Keys this version does not
// know are skipped, so later versions may add their own.
bool parseRecordingLine(const std::vector<std::string>& words, RecordingInfo& info, std::string& error) {
    // A wrong count is an error only for the four known keys. An empty header or an unknown key
    // with several values passes, in keeping with skipping unknown keys.
    if (words.size() != 2) {
        if (!words.empty() && (words[0] == "seed" || words[0] == "fps" || words[0] == "scene" || words[0] == "version")) {
            error = "\"#! " + words[0] + "\" takes one value";
            return false;
        }
        return true;
    }
    const std::string& key = words[0];
    const std::string& value = words[1];
    if (key == "seed") {
        uint64_t seed = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
            error = "bad seed \"" + value + "\"";
            return false;
        }
        info.seed = seed;
    } else if (key == "fps") {
        float fps = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), fps);
        // The negated range also turns away NaN. Both ends, 1 and 1000, are accepted.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !(fps >= 1.f && fps <= 1000.f)) {
            error = "bad frame rate \"" + value + "\" (1-1000)";
            return false;
        }
        info.fps = fps;
    } else if (key == "scene") {
        info.scene = value;
    } else if (key == "version") {
        info.version = value;
    }
    return true;
}
}  // namespace

// ---- InputScript ----------------------------------------------------------

void InputScript::add(uint64_t frame, InputEvent event) { events.push_back({frame, std::move(event), std::nullopt, std::nullopt}); }

// The input part stays at its default. It isn't played, because feed and eventText look at pad and
// call before they turn to input.
void InputScript::addCall(uint64_t frame, std::string object, std::string operation, OpArg argument) {
    events.push_back({frame, {}, ScriptedCall{std::move(object), std::move(operation), std::move(argument)}, std::nullopt});
}

void InputScript::addPad(uint64_t frame, PadEvent event) { events.push_back({frame, {}, std::nullopt, event}); }

// Merges two recordings into one order. Within the same frame the Input events come before the
// controller's, because they are added first and the sort is stable.
InputScript InputScript::fromRecording(const std::vector<RecordedEvent>& recorded,
                                       const std::vector<RecordedPadEvent>& padRecorded) {
    InputScript s;
    for (const auto& r : recorded) s.add(r.frame, r.event);
    for (const auto& r : padRecorded) s.addPad(r.frame, r.event);
    s.sortByFrame();
    return s;
}

// Stable, so events of one frame keep the order they were added in: a key-down and key-up both at
// frame 7 must not change places.
void InputScript::sortByFrame() {
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
}

// Stops at the first bad line and reports it as source:line: reason, with lines counted from 1.
// Empty text gives an empty script, not an error.
std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view source, std::string& error) {
    InputScript script;
    size_t lineNo = 0;
    size_t start = 0;
    Vec2 lastMouse;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNo;
        std::vector<std::string> words;
        std::string reason;
        ScriptedEvent event;
        // Only a line with #! as its very first characters is a header; with a blank in front,
        // splitWords takes it for a comment. Headers may stand anywhere, and a repeated key
        // overwrites the earlier value.
        if (line.starts_with("#!")) {
            if (!splitWords(line.substr(2), words, reason) || !parseRecordingLine(words, script.recording, reason)) {
                error = std::string(source) + ":" + std::to_string(lineNo) + ": " + reason;
                return std::nullopt;
            }
            // Without this the header's words would count as an event below and a default one
            // would be added to the script.
            words.clear();
        } else if (!splitWords(line, words, reason) || (!words.empty() && !parseLine(words, event, reason))) {
            error = std::string(source) + ":" + std::to_string(lineNo) + ": " + reason;
            return std::nullopt;
        }
        if (!words.empty()) {
            // A mouse move without its motion moves by the change of position.
            if (!event.call && !event.pad && event.input.kind == InputEvent::Kind::MouseMove) {
                // The difference follows the order of the lines, since sorting happens after the
                // loop. This matches toText, which also works through its events in written order.
                if (std::isnan(event.input.delta.x)) event.input.delta = event.input.position - lastMouse;
                lastMouse = event.input.position;
            }
            script.events.push_back(std::move(event));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    script.sortByFrame();
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    // Non-blocking, so that opening a FIFO cannot hang the program; the file
    // type is checked on what was opened, not on the name.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // The word struct is needed here, because the function of the same name hides the type.
    struct stat st {};
    std::string text;
    // From here on a failure only clears ok, so each path reaches the one close below.
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ok = false;
    } else if (ok && static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) {
        error = path + ": too large (over " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB)";
        ok = false;
    }
    // Read at most one byte past the cap: a file that grows while it is
    // read is still refused.
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; that is no failure, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot be read (" + std::strerror(errno) + ")";
            ok = false;
        } else if (n == 0) {
            // Zero bytes means the end of the file, the one way out of the loop that keeps ok
            // true.
            break;
        } else if (text.size() + static_cast<size_t>(n) > kMaxFileBytes) {
            error = path + ": too large (over " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB)";
            ok = false;
        } else {
            text.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return parse(text, path, error);
}

// Writes the header values that are set, then one line per event in their present order, without
// sorting.
std::string InputScript::toText() const {
    std::string out;
    // Tests whether a seed is present, not its value, so a seed of 0 is written too.
    if (recording.seed) out += "#! seed " + std::to_string(*recording.seed) + "\n";
    if (recording.fps) out += "#! fps " + number(*recording.fps) + "\n";
    if (recording.scene) out += "#! scene " + quotedWord(*recording.scene) + "\n";
    if (recording.version) out += "#! version " + quotedWord(*recording.version) + "\n";
    // The blank after the # makes this a plain comment that parse drops, not a header.
    out += "# frame event values (screen pixels, origin bottom-left)\n";
    Vec2 lastMouse;
    for (const auto& e : events) out += eventText(e, lastMouse) + "\n";
    return out;
}

bool InputScript::save(const std::string& path, std::string& error) const {
    // Opening empties an existing file before anything is written. Binary mode keeps the newlines
    // as toText made them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << toText();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

// ---- ScriptedInput --------------------------------------------------------

ScriptedInput::ScriptedInput(Engine& engine, InputScript script) : engine_(engine), script_(std::move(script)) {
    // feed stops at the first event that lies ahead and lastFrame reads the last entry, so both
    // need this order; a script built with add may come in any order.
    script_.sortByFrame();
    input_ = engine_.findSystem<Input>();
    if (input_) {
        // Kept beside the raw pointer, which can't tell by itself whether the Input still exists.
        inputAlive_ = input_->lifetime();
        input_->addFeeder(this);
    }
    else
        Log::error("ScriptedInput: the engine has no Input system; add it before the script");
}

// Unregisters, so that the Input isn't left holding a pointer to a destroyed feeder.
ScriptedInput::~ScriptedInput() {
    // The engine may have destroyed its Input first.
    if (input_ && !inputAlive_.expired()) input_->removeFeeder(this);
}

// Relies on the sort in the constructor. An empty script gives 0, a frame number that parse
// refuses.
uint64_t ScriptedInput::lastFrame() const { return script_.events.empty() ? 0 : script_.events.back().frame; }

// With events at frames 3, 5, 5 and 9, a first call at frame 5 plays the first three and leaves
// next_ at 3; the last waits until frame 9 or later.
void ScriptedInput::feed(Input& input, uint64_t frame) {
    // Events of frames that were skipped (a script started late) still
    // play, in order, in the first frame that comes.
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
        // The cursor moves on before the event runs, so an event that fails isn't tried again in
        // the next frame.
        const ScriptedEvent& e = script_.events[next_++];
        if (e.pad) {
            // Looked up for each event, so a PadInput may be added after the script. While there
            // is none, controller events are dropped without a message.
            if (auto* pad = engine_.findSystem<PadInput>()) pad->feed(*e.pad);
        } else if (e.call) {
            runCall(*e.call, frame);
        } else {
            input.feed(e.input);
        }
    }
}

// Finds the object by name when the call is due, so it may be created during play. A missing
// object or operation is logged as a warning and the script goes on.
void ScriptedInput::runCall(const ScriptedCall& call, uint64_t frame) {
    const std::string where = "scripted call at frame " + std::to_string(frame) + ": ";
    SceneObject* target = engine_.find(call.object);
    if (!target) {
        Log::warning(where + "no active object named \"" + call.object + "\"");
        return;
    }
    for (const auto& c : target->components()) {
        // The first live component that has the operation gets the call, and the return below ends
        // the search; others with the same operation are not called.
        if (c->isDestroyed() || !c->type().operations.find(call.operation)) continue;
        engine_.guarded(*c, "scripted call", [&] { c->callOperation(call.operation, call.argument); });
        return;
    }
    Log::warning(where + "no component of \"" + call.object + "\" has the operation \"" + call.operation + "\"");
}

}  // namespace platform
