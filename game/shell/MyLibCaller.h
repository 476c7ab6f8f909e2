// Wakes the game's Android plug-in once, when its scene starts. Off Android no plug-in exists:
// the platform's plug-in bridge logs that and nothing else changes.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class Text;

class MyLibCaller : public Component {
    VZ_COMPONENT(MyLibCaller)
  public:
    Ref<Text> txt;  // scene-set; nothing reads it
    // The plug-in's Java class; scene-set.
    std::string pluginClass = "com.pellowen.vezevizeror.DaggerPlugin";

    void Start() override;
};

}  // namespace vz
