// A smooth path through points (a Catmull-Rom spline), measured along its length so that a
// mover can travel it at an even speed. The first and the last point only shape the ends:
// the path runs from the second point to the last but one, so it needs at least four.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace vz {

class CatmullRomPath {
  public:
    CatmullRomPath() = default;
    explicit CatmullRomPath(std::vector<glm::vec3> points);

    bool valid() const { return points_.size() >= 4; }
    const std::vector<glm::vec3>& points() const { return points_; }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

    // The point `fraction` of the way along, by length: 0 is the second point, 1 the last but one.
    glm::vec3 PointAt(float fraction) const;
    // The point at parameter t in [0, 1] of segment `segment` (0 runs from the second point to
    // the third), as the spline's formula gives it, for drawing guides.
    glm::vec3 SegmentPoint(int segment, float t) const;
    int segmentCount() const { return valid() ? int(points_.size()) - 3 : 0; }

  private:
    static constexpr int kSamplesPerSegment = 24;
    std::vector<glm::vec3> points_;
    std::vector<float> lengths_;  // length from the start to each sample
};

}  // namespace vz
