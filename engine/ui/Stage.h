// The stage is the root canvas, as large as the window. Objects that wait out of view before
// sliding in are parked by these measures, so they stay out of view however wide the window.
#pragma once

#include <glm/vec2.hpp>

namespace vz {

class RectTransform;
class Transform;

enum class StageSide { Left = -1, Right = 1 };

// How far along x, in its parent's units, the rect must move for its whole drawn rect to be
// just beyond the root canvas's edge on that side.
float OffStageShiftX(const RectTransform& rect, StageSide side);

// The size of the stage a transform stands on, in canvas units, as last fitted to the window
// (the UI fits it as it draws); zero when it stands on none.
glm::vec2 StageSize(const Transform& t);

}  // namespace vz
