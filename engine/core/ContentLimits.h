// What content may ask for, in one place. Every number here bounds something a file sets
// whose far end would reach an allocation, a loop or a library's assertion: at those ends a
// float counter stops changing, a count allocates gigabytes, a radius trips Box2D. The game's
// own content stays far inside each (its largest number is under 20000, its deepest nesting
// 5 objects). A value beyond a limit is an error naming the file and the field, and loading
// goes on without it (the field keeps its default), as for any other bad value.
#pragma once

#include <cstddef>

namespace vz::ContentLimits {

// A JSON file the game reads (scene, template, clip, material, build list, configuration).
inline constexpr size_t kFileBytes = 16u << 20;
// Arrays and objects inside one another in one JSON file; deeper is a parse error, so no
// value a recursive copy or dump meets is deeper than this.
inline constexpr int kJsonDepth = 512;
// Objects inside one another, counted through placed templates.
inline constexpr int kObjectDepth = 64;
// Objects one scene or template builds, its templates' objects included.
inline constexpr int kObjectsPerScene = 20000;
// Any number a field or a clip's key reads, either way from 0: at 100000 a float still takes
// a 1/60 s step, and every canvas position, size, speed and time of a real scene is far below.
inline constexpr double kNumber = 100000;
// Entries of one list field (points, choices, bindings) and keys of one curve.
inline constexpr size_t kListLength = 10000;
// Characters of one text: a Text lays out and rasterises its whole text in one frame.
inline constexpr size_t kTextLength = 4096;
// A Text's font size in canvas units; a glyph larger than the canvas is no text.
inline constexpr float kFontSize = 1024;
// Particles one system keeps alive, and how many it may emit a second.
inline constexpr int kParticles = 2000;
inline constexpr float kParticleRate = 2000;
// A collider's radius or half size, in world units, kept clear of Box2D's linear slop at the
// small end, where its polygon and circle code asserts.
inline constexpr float kMinColliderSize = 0.01f;
// A sound file: its rate (samples a second) and channels, and its length.
inline constexpr int kMinSampleRate = 8000, kMaxSampleRate = 192000;
inline constexpr int kMaxChannels = 8;
inline constexpr double kMaxSoundSeconds = 600;

}  // namespace vz::ContentLimits
