// Holds the current log sink; the mixer and the main thread may both log, so it is guarded.
#include "engine/backend/Log.h"

#include <cstdio>
#include <mutex>

namespace vz::backend {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void Log(int level, const std::string& message) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    static const char* const kNames[] = {"info", "warning", "error"};
    const char* name = level >= LogInfo && level <= LogError ? kNames[level] : "log";
    std::fprintf(stderr, "[backend %s] %s\n", name, message.c_str());
}

}  // namespace vz::backend
