// The one call into the game's Android plug-in.
#include "game/shell/MyLibCaller.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/PluginBridge.h"
#include "engine/ui/Text.h"

namespace vz {

VZ_REGISTER(MyLibCaller, Component) {
    t.Field("txt", &MyLibCaller::txt);
    t.Field("pluginClass", &MyLibCaller::pluginClass);
}

void MyLibCaller::Start() {
    PluginBridge::Current().Call(pluginClass, "InitDagger");
}

}  // namespace vz
