// Debug checks of the engine's own invariants: VZ_ASSERT(cond, message) stops a debug build at a
// broken one, naming the file and line in the log, before it corrupts what follows. Release
// builds compile it to nothing (cond is still checked for well-formedness, never evaluated).
// Never for what content or a player can cause: that is logged and survived.
#pragma once

namespace vz::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);
}  // namespace vz::detail

#ifdef NDEBUG
#define VZ_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)) + sizeof(message))
#else
#define VZ_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::vz::detail::AssertFailed(#cond, message, __FILE__, __LINE__))
#endif
