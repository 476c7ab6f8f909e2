// A component that writes a line to the debug log after a delay, optionally repeating: used
// by engine check scenes and handy for content authors tracing a scene's timeline.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class DebugLog : public Component {
    VZ_COMPONENT(DebugLog)
  public:
    std::string message = "hello";
    float delay = 0;
    float repeat = 0;  // > 0: again every `repeat` seconds

    void Start() override;
    void Write();
};

}  // namespace vz
