// What the child's decorated candy carries, as the decoration scene hands it over: the choices
// it was made of and every picture lying on it (face, bow, stickers), where and how each lies.
// Kept for the run, so a candy can be made again as the child left it (the eating scene's
// restart, an album card's round).
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace vz {

class World;

// One picture on the candy, in the candy's own rect: a part the candy always has ("Face",
// "Bow") or a piece placed on it ("3-Stickers").
struct CandyPart {
    std::string name;
    std::string picture;    // the resource path of its picture
    glm::vec2 position{0};  // anchored position
    glm::vec2 size{0};
    float turn = 0;  // degrees about z
    glm::vec2 scale{1};
};

struct DecoratedCandy {
    // The run's record: kept in the world's context, so a new world is a new run.
    static DecoratedCandy& For(World& world);

    bool handedOver = false;  // set when the decoration scene hands a candy on
    int flavorNum = 0;
    int stickNum = 0;
    int shapeNum = 0;
    std::vector<CandyPart> parts;  // back to front, without the stick and the candy itself

    const CandyPart* Find(const std::string& name) const {
        for (const CandyPart& part : parts)
            if (part.name == name) return &part;
        return nullptr;
    }
};

}  // namespace vz
