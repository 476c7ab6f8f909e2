// The seam for calls into the game's Android plug-in (a Java class of ours, called by method
// name). The desktop has no plug-in: the default bridge logs that and changes nothing else. An
// Android build installs a bridge that makes the real call.
#pragma once

#include <memory>
#include <string>

namespace vz {

class PluginBridge {
  public:
    virtual ~PluginBridge() = default;
    // Calls `method` (no arguments, result unused) on the plug-in class `className`. True when
    // a plug-in took the call.
    virtual bool Call(const std::string& className, const std::string& method) = 0;

    // The installed bridge, or the desktop one (main thread, like the game's calls).
    static PluginBridge& Current();
    // Installs `bridge`; none restores the desktop one.
    static void Install(std::shared_ptr<PluginBridge> bridge);
};

// The desktop bridge: no plug-in exists, so each call is one log line and nothing more.
class NoPluginBridge : public PluginBridge {
  public:
    bool Call(const std::string& className, const std::string& method) override;
};

}  // namespace vz
