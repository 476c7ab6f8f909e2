// The installed plug-in bridge and the desktop one.
#include "engine/platform/PluginBridge.h"

#include "engine/core/Log.h"

namespace vz {
namespace {
std::shared_ptr<PluginBridge>& Installed() {
    static std::shared_ptr<PluginBridge> installed = std::make_shared<NoPluginBridge>();
    return installed;
}
}  // namespace

bool NoPluginBridge::Call(const std::string& className, const std::string& method) {
    Log::Info(Cat("plug-in: no Android plug-in on this platform; ", className, ".", method,
                  " not called"));
    return false;
}

PluginBridge& PluginBridge::Current() {
    return *Installed();
}

void PluginBridge::Install(std::shared_ptr<PluginBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<NoPluginBridge>();
}

}  // namespace vz
