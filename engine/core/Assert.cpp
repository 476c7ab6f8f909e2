// The failing half of VZ_ASSERT: the line goes through the log (so the trace has it too) and to
// stderr even when a test silenced the echo, then the process stops.
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace vz::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Log::SetEcho(true);
    Log::Error(Cat(file, ":", line, ": broken invariant (", condition, "): ", message));
    std::abort();
}

}  // namespace vz::detail
