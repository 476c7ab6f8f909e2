// Debug log and trace file.
#include "engine/core/Log.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/core/PlainFile.h"

namespace vz {
namespace {

// Keeps recent log lines in memory, echoes them to stderr and copies them, together with
// separately raised events, into a trace file. Info, Warning and Error funnel into Write, which
// stores the line, echoes it and passes it to WriteTraceLocked; Trace::Event goes to that function
// directly. They share one LogState, whose mutex is held while a line or event is written; the
// clock and the echo switch are atomics read without needing it. Times are whatever SetLogClock
// stored last.
constexpr size_t kKeptLines = 4000;

struct LogState {
    std::mutex mutex;  // ad and analytics threads may log too
    std::vector<LogLine> lines;
    // Written by the main thread outside the lock (every frame, and tests), read by any thread
    // that logs.
    std::atomic<bool> echo = true;
    std::atomic<double> clock = 0.0;
    PlainFileWriter trace;
    size_t errors = 0;  // error lines written since start, under the lock
    std::string lastError;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// The caller must already hold the mutex, which is not recursive. Fields are copied after "t" and
// "kind", so a field with either name replaces the standard value. Invalid UTF-8 is replaced in
// the dump instead of throwing.
void WriteTraceLocked(LogState& s, std::string_view kind, nlohmann::json fields) {
    if (!s.trace.is_open()) return;
    nlohmann::json line = nlohmann::json::object();
    // Rounded to four decimals: 1.23456 is written as 1.2346.
    line["t"] = std::round(s.clock.load(std::memory_order_relaxed) * 10000.0) / 10000.0;
    line["kind"] = kind;
    for (auto& [key, value] : fields.items()) line[key] = value;
    // One write a line, straight to the file: a run that crashes keeps every line before it.
    s.trace.Write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
}

}  // namespace

void SetLogClock(double gameTime) {
    State().clock.store(gameTime, std::memory_order_relaxed);
}
double LogClock() {
    return State().clock.load(std::memory_order_relaxed);
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 4);
    const double clock = s.clock.load(std::memory_order_relaxed);
    s.lines.push_back({clock, level, std::string(text)});
    if (level == LogLevel::Error) {
        ++s.errors;
        s.lastError = text;
    }
    if (s.echo.load(std::memory_order_relaxed)) {
        // A string_view need not end in a null, hence the explicit length.
        std::fprintf(stderr, "[%8.3f] %s: %.*s\n", clock, LevelName(level), int(text.size()),
                     text.data());
    }
    WriteTraceLocked(s, "log", {{"level", LevelName(level)}, {"text", std::string(text)}});
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

const std::vector<LogLine>& Lines() {
    return State().lines;
}

// The error count and the last error's text survive this.
void ClearLines() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

bool Contains(std::string_view fragment) {
    std::lock_guard lock(State().mutex);
    for (const auto& line : State().lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

size_t ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

std::string LastError() {
    std::lock_guard lock(State().mutex);
    return State().lastError;
}

void SetEcho(bool echo) {
    State().echo.store(echo, std::memory_order_relaxed);
}

}  // namespace Log

namespace Trace {

bool Open(const std::string& path, std::string* why) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The writer closes any trace already open before it tries the new path, so a failed open
    // leaves none.
    const bool opened = s.trace.Open(path);
    if (!opened && why) *why = s.trace.error();
    return opened;
}

bool Close(std::string* why) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // After a failed Open the writer still holds that error; returning here keeps it from being
    // reported again as a failed close.
    if (!s.trace.is_open()) return true;
    const bool written = s.trace.Close();
    if (!written && why) *why = s.trace.error();
    return written;
}

bool IsOpen() {
    std::lock_guard lock(State().mutex);
    return State().trace.is_open();
}

void Event(std::string_view kind, nlohmann::json fields) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    WriteTraceLocked(s, kind, std::move(fields));
}

}  // namespace Trace
}  // namespace vz
