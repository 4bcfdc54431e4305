// The platform log. Game components write their diagnostic lines here
// unchanged; tests push a capture sink and assert on what was written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Sinks are a stack: the newest one receives every line. With no sink
    // pushed, lines go to stderr (warnings and errors) or stdout (info).
    static int pushSink(Sink sink);
    static void popSink(int id);
    // Silences the default console's info and warning lines (the runner's
    // --quiet); errors always show.
    static void setConsoleEnabled(bool enabled);
    // The least level the console shows (default Info): the program shows
    // warnings and up, --verbose every line, --quiet errors only.
    static void setConsoleLevel(LogLevel least);
    // Every line also goes, with its level, to this file (appended; empty
    // closes it). False, and the console keeps the lines, when it cannot be
    // opened. The file is written even while the console is silenced.
    static bool setFile(const std::string& path);
};

// Collects every line written while it lives; forwards nothing to the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;
    int count(std::string_view exactLine) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace platform
