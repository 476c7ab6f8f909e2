// The backend's one-way log seam: every message the SDL layer writes goes through a sink that the
// engine can point at its own debug log; until then it goes to stderr.
#pragma once

#include <functional>
#include <string>

namespace vz::backend {

enum LogLevel : int { LogInfo = 0, LogWarning = 1, LogError = 2 };

using LogSink = std::function<void(int level, const std::string& message)>;

// Routes backend messages to sink; an empty sink restores stderr. Safe from any thread.
void SetLogSink(LogSink sink);

// Writes one message through the current sink.
void Log(int level, const std::string& message);

}  // namespace vz::backend
