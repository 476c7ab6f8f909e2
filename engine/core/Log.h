// The debug log: every line carries the game time it was written at, goes to stderr, to the
// trace file when one is open, and to a small in-memory ring that tests read.
#pragma once

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    double time;
    LogLevel level;
    std::string text;
};

// Builds a string from any streamable parts: Cat("missing ", path, " at ", 3).
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Lines kept for tests and tools (the newest few thousand).
const std::vector<LogLine>& Lines();
void ClearLines();
bool Contains(std::string_view fragment);
// Error lines written since the start (the kept lines drop old ones; this count does not),
// and the text of the newest.
size_t ErrorCount();
std::string LastError();

// stderr output can be silenced (tests keep their output readable); lines are still kept.
void SetEcho(bool echo);
}  // namespace Log

// The trace: one JSON object a line, {"t": game time, "kind": ..., ...}, for checking a whole
// run from outside. Writing is a no-op while no trace file is open.
namespace Trace {
// A path that is not a regular file (or nothing yet), or a symbolic link, is refused.
[[nodiscard]] bool Open(const std::string& path, std::string* why = nullptr);
// False when a line could not be written (a full disk), with the reason in `why`.
bool Close(std::string* why = nullptr);
bool IsOpen();
void Event(std::string_view kind, nlohmann::json fields = nlohmann::json::object());
}  // namespace Trace

// Game time as the log and the trace see it; the world sets it every frame.
void SetLogClock(double gameTime);
double LogClock();

}  // namespace vz
