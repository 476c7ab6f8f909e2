// Anything drawn with a colour (images, texts, particles) exposes it through this interface, so
// engine pieces that only change colour or alpha (fades, tweens, animators) need not know
// what is drawn.
#pragma once

#include "engine/core/Value.h"

namespace vz {

class Colored {
  public:
    virtual ~Colored() = default;
    virtual Color color() const = 0;
    virtual void SetColor(Color c) = 0;
};

}  // namespace vz
