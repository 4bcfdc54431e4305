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
};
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
    // A quiet console still shows errors.
    if (!s.console && level != LogLevel::Error) return;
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
    auto& sinks = state().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::setConsoleEnabled(bool enabled) { state().console = enabled; }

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
