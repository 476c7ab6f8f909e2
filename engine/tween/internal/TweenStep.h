// The advancing pass, for the tween library's own files: the frame's step of a world's tweens,
// and the reading of a tween's property that making and sequencing also need.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace vz::tween_detail {

struct TweenWorld;

// Advances every tween of the world up to game time `now`: the lane, then the top-level tweens
// one by one (a sequence with its steps), running each callback at the moment it was due.
void Pass(TweenWorld& tw, double now);

// The value the tween's property has now, where it starts unless given a start.
glm::vec3 CurrentValue(std::uint32_t s);
// Once a speed is set: the duration over the way from `from` to the end value; worked out once.
void DurationFromSpeed(std::uint32_t s, glm::vec3 from);

}  // namespace vz::tween_detail
