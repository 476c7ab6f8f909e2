// The seam for calls into the game's Android plug-in (a Java class of ours, called by method
// name). The desktop has no plug-in: the default bridge logs that and changes nothing else. An
// Android build installs a bridge that makes the real call.
#pragma once

#include <string>

#include "engine/core/Seam.h"

namespace vz {

// A Seam, called on the main thread like the game's calls.
class PluginBridge : public Seam<PluginBridge> {
  public:
    virtual ~PluginBridge() = default;
    // Calls `method` (no arguments, result unused) on the plug-in class `className`. True when
    // a plug-in took the call.
    virtual bool Call(const std::string& className, const std::string& method) = 0;

    // The desktop bridge (NoPluginBridge).
    static PluginBridge& Fallback();
};

// The desktop bridge: no plug-in exists, so each call is one log line and nothing more.
class NoPluginBridge : public PluginBridge {
  public:
    bool Call(const std::string& className, const std::string& method) override;
};

}  // namespace vz
