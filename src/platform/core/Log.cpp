/*
 * Routes each log line to the newest pushed sink alone or, with no sink pushed, to the open log
 * file and then the console. Sinks, file handle and console settings share one LogState, which the
 * static setters change and Log::write reads on each call. LogCapture pushes a sink when built and
 * pops it by id when destroyed, so captures can nest.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

const char* levelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
// Built on first use, so logging also works from other static initialisers.
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    if (!s.sinks.empty()) {
        s.sinks.back().sink(level, line);
        return;
    }
    if (s.file) {
        // A string_view need not end in a null, so the precision carries its length.
        std::fprintf(s.file, "%s: %.*s\n", levelWord(level), static_cast<int>(line.size()), line.data());
        std::fflush(s.file);
    }
    // A silenced console still shows errors.
    if ((!s.console && level != LogLevel::Error) || level < s.consoleLevel) return;
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

int Log::pushSink(Sink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::popSink(int id) {
    // Searching by id lets sinks go in any order; an unknown id changes nothing.
    auto& sinks = state().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::setConsoleEnabled(bool enabled) { state().console = enabled; }

void Log::setConsoleLevel(LogLevel least) { state().consoleLevel = least; }

bool Log::setFile(const std::string& path) {
    auto& s = state();
    if (s.file) std::fclose(s.file);
    // Cleared before the early return, or an empty path would leave write using a closed file.
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

// The sink holds this, so the object must stay in place until its destructor pops it.
LogCapture::LogCapture()
    : id_(Log::pushSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() { Log::popSink(id_); }

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

int LogCapture::count(std::string_view exactLine) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l == exactLine) ++n;
    return n;
}

}  // namespace platform
