// Materials: how particles (and anything else that asks) are painted — a main texture and a
// colour. A JSON resource of the kind "material":
//   {"mainTexture": "GameImages/Particles/Star", "color": "#ffffffff"}
// Code may change the main texture at run time; everything drawn with the material follows.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/ui/Texture2D.h"

namespace vz {

class Material {
  public:
    std::shared_ptr<Texture2D> mainTexture;
    Color color = Color::White();
    std::string path;  // the resource path it was loaded by, or ""
};

}  // namespace vz
