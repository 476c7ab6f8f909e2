// Where a text sits in its rect, or where a layout group puts its children: the nine anchors,
// numbered as scene files write them.
#pragma once

namespace vz {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 for left or upper, 0.5 for centre or middle, 1 for right or lower.
inline float AnchorColumn(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
inline float AnchorRow(TextAnchor a) {
    const int row = int(a) / 3;  // the enum counts rows of three
    return float(row) * 0.5f;
}

}  // namespace vz
