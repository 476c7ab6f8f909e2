// The stage is the root canvas, as large as the window. Objects that wait out of view before
// sliding in are parked by these measures, so they stay out of view however wide the window.
#pragma once

namespace vz {

class RectTransform;

enum class StageSide { Left = -1, Right = 1 };

// How far along x, in its parent's units, the rect must move for its whole drawn rect to be
// just beyond the root canvas's edge on that side.
float OffStageShiftX(const RectTransform& rect, StageSide side);

}  // namespace vz
