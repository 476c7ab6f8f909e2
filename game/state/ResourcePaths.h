// The numbered pictures a choice picks: the making, decoration and eating scenes load them, and
// the content test checks every number a selection scene offers, so both build them here.
#pragma once

#include <string>

namespace vz::ResourcePath {

inline std::string SugarBowl(int flavor) {
    return "GameImages/Making Scene/Sugar bowl/" + std::to_string(flavor);
}
inline std::string Sparkles(int flavor) {
    return "GameImages/Making Scene/Particles/Sparkles/" + std::to_string(flavor);
}
inline std::string CandyInMachine(int flavor) {
    return "GameImages/Making Scene/Candies in Machine/" + std::to_string(flavor);
}
inline std::string CottonCandy(int shape, int flavor) {
    return "GameImages/Making Scene/Cotton Candies/" + std::to_string(shape) + "/" +
           std::to_string(flavor);
}
inline std::string Stick(int stick) {
    return "GameImages/Decoration Scene/Sticks/Images/" + std::to_string(stick);
}

}  // namespace vz::ResourcePath
