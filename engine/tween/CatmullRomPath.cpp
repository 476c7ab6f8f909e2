// Catmull-Rom path: the uniform spline through its points, and a table of lengths that turns a
// share of the length into a place on it.
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace vz {

// Samples the spline once, on construction, and answers places on it afterwards. Each segment is
// cut into 24 straight steps, and lengths_[i] holds the summed length up to sample i, starting at
// 0. PointAt searches that table for a segment and parameter, which SegmentPoint evaluates. With
// fewer than four points there is no table, and both give the first point, or the origin when
// there is none.
CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> points) : points_(std::move(points)) {
    if (!valid()) return;
    const int samples = segmentCount() * kSamplesPerSegment;
    lengths_.reserve(size_t(samples) + 1);
    lengths_.push_back(0.0f);
    glm::vec3 previous = SegmentPoint(0, 0.0f);
    for (int i = 1; i <= samples; ++i) {
        // Sample 24 is segment 0 at t = 1 and sample 25 is segment 1 at t = 1/24, so a joint is
        // sampled once.
        const glm::vec3 p =
            SegmentPoint((i - 1) / kSamplesPerSegment,
                         float((i - 1) % kSamplesPerSegment + 1) / kSamplesPerSegment);
        lengths_.push_back(lengths_.back() + glm::distance(previous, p));
        previous = p;
    }
}

glm::vec3 CatmullRomPath::SegmentPoint(int segment, float t) const {
    if (!valid()) return points_.empty() ? glm::vec3(0) : points_.front();
    segment = std::clamp(segment, 0, segmentCount() - 1);
    const glm::vec3& p0 = points_[size_t(segment)];
    const glm::vec3& p1 = points_[size_t(segment) + 1];
    const glm::vec3& p2 = points_[size_t(segment) + 2];
    const glm::vec3& p3 = points_[size_t(segment) + 3];
    // The ends return the points themselves, free of rounding, so neighbouring segments meet
    // exactly.
    if (t <= 0.0f) return p1;
    if (t >= 1.0f) return p2;
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 CatmullRomPath::PointAt(float fraction) const {
    if (!valid()) return points_.empty() ? glm::vec3(0) : points_.front();
    const float total = length();
    if (fraction <= 0.0f || total <= 0.0f) return points_[1];
    if (fraction >= 1.0f) return points_[points_.size() - 2];
    // Find the sample span holding this length and go the rest of the way inside it.
    const float at = fraction * total;
    const auto upper = std::upper_bound(lengths_.begin(), lengths_.end(), at);
    // The last sample not beyond `at`. For lengths 0, 1, 3 and at = 2, upper is index 2, i is 1
    // and within is 0.5.
    const size_t i = size_t(std::max<std::ptrdiff_t>(1, upper - lengths_.begin())) - 1;
    const float span = i + 1 < lengths_.size() ? lengths_[i + 1] - lengths_[i] : 0.0f;
    const float within = span > 0.0f ? (at - lengths_[i]) / span : 0.0f;
    const float u = (float(i) + within) / kSamplesPerSegment;
    // Rounding may bring u up to segmentCount(); the last segment then takes it with t = 1.
    const int segment = std::min(int(u), segmentCount() - 1);
    return SegmentPoint(segment, u - float(segment));
}

}  // namespace vz
