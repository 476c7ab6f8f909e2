// The desktop plug-in bridge, which serves unless a platform installs a real one.
#include "engine/platform/PluginBridge.h"

#include "engine/core/Log.h"

namespace vz {

bool NoPluginBridge::Call(const std::string& className, const std::string& method) {
    Log::Info(Cat("plug-in: no Android plug-in on this platform; ", className, ".", method,
                  " not called"));
    return false;
}

PluginBridge& PluginBridge::Fallback() {
    static NoPluginBridge bridge;
    return bridge;
}

}  // namespace vz
