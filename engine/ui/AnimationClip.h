// Keyframe clips that an Animator plays: curves on the object itself or on children by path,
// for local position, anchored position, local scale, z rotation, colour and alpha, and the
// active state. A JSON resource of the kind "animation clip":
//   {"length": 1.2, "loop": true,
//    "curves": [{"path": "", "property": "localScale", "keys": [[0, 1], [0.6, 1.1], [1.2, 1]]},
//               {"path": "Eyes", "property": "active", "keys": [[0, 0], [0.5, 1]]},
//               {"path": "Shadow", "property": "alpha", "interpolation": "smooth",
//                "keys": [[0, 1], [1.2, 0.5]]}]}
// Keys are [time, value] or [time, value, inTangent, outTangent]; "interpolation" is "linear"
// (the default), "smooth" (flat tangents) or "constant" (steps; always so for "active").
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace vz {

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    AnchoredPositionX,
    AnchoredPositionY,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalScale,  // x and y together
    RotationZ,   // local Euler z, degrees
    ColorR,
    ColorG,
    ColorB,
    Alpha,
    Active,
};

class AnimationClip {
  public:
    struct Curve {
        std::string path;  // "" for the animated object itself, "Child/Grandchild" below it
        AnimatedProperty property = AnimatedProperty::LocalPositionX;
        AnimationCurve curve;
        bool stepped = false;
        float Evaluate(float t) const;
    };

    float length = 1;
    bool loop = false;
    std::vector<Curve> curves;
    std::string path;  // the resource path it was loaded by, or ""

    // Reads a clip document; problems are added to `errors` ("file: place: message") and the
    // curves that could be read are kept.
    static std::shared_ptr<AnimationClip> Parse(const nlohmann::json& doc,
                                                const std::string& shownName,
                                                std::vector<std::string>& errors);
    // The names scene files and clip files use ("localPosition.x", "alpha" ...).
    static bool PropertyFromName(const std::string& name, AnimatedProperty& out);
};

}  // namespace vz
