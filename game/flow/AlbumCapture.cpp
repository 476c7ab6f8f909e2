// The card of a decorated candy: its shown pictures' corners, in the candy's own units, fitted
// onto the card's pixels.
#include "game/flow/AlbumCapture.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/state/GameProps.h"

namespace vz {
namespace {

constexpr float kMargin = 0.06f;  // of the card's width, on every side

struct Shown {
    CanvasLayer layer;  // corners in the candy's units, y up, until fitted
    const GameObject* object;
    glm::vec2 size;
    float rotation;
};

void Collect(const Transform& t, const glm::mat4& toCandy, std::vector<Shown>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return;
    const Image* image = object.GetComponent<Image>();
    const RectTransform* rect = image ? const_cast<Transform&>(t).AsRect() : nullptr;
    const Sprite* sprite = image ? image->activeSprite().get() : nullptr;
    if (rect && image->enabled() && sprite && sprite->texture && !sprite->file().empty() &&
        image->alpha() > 0) {
        glm::vec2 min, max;
        image->ShownRect(*rect, min, max);
        const glm::mat4 m = toCandy * t.localToWorld();
        auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
        Shown shown{
            {sprite->file(), at(min.x, max.y), at(max.x, max.y), at(min.x, min.y), image->alpha()},
            &object,
            (max - min) * glm::vec2(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))),
            0};
        const glm::vec2 across = shown.layer.topRight - shown.layer.topLeft;
        shown.rotation = std::atan2(across.y, across.x) * 180.0f / 3.14159265f;
        out.push_back(std::move(shown));
    }
    for (const Transform* child : t.children()) Collect(*child, toCandy, out);
}

}  // namespace

CardToKeep CardOf(const GameObject& candy, const GameObject* stick,
                  const GameObject* candyPicture) {
    CardToKeep out;
    const GameProps& props = GameProps::GetInstance();
    out.card.flavorNum = props.flavorNum;
    out.card.stickNum = props.stickNum;
    out.card.shapeNum = props.shapeNum;
    out.when = std::time(nullptr);

    std::vector<Shown> shown;
    Collect(candy.transform(), candy.transform().worldToLocal(), shown);
    if (shown.empty()) return out;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const Shown& s : shown) {
        const CanvasLayer& l = s.layer;
        for (glm::vec2 p :
             {l.topLeft, l.topRight, l.bottomLeft, l.topRight + l.bottomLeft - l.topLeft}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // Fitted whole, centred, keeping its shape; y turns down for the card's pixels.
    const glm::vec2 card(Album::kCardWidth, Album::kCardHeight);
    const glm::vec2 room = card - 2.0f * kMargin * card.x;
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1));
    const float scale = std::min(room.x / extent.x, room.y / extent.y);
    const glm::vec2 centre = (lo + hi) * 0.5f;
    auto place = [&](glm::vec2 p) {
        return card * 0.5f + glm::vec2(p.x - centre.x, centre.y - p.y) * scale;
    };
    for (Shown& s : shown) {
        CanvasLayer layer = s.layer;
        layer.topLeft = place(s.layer.topLeft);
        layer.topRight = place(s.layer.topRight);
        layer.bottomLeft = place(s.layer.bottomLeft);
        out.layers.push_back(std::move(layer));
        if (s.object == stick || s.object == candyPicture) continue;
        const glm::vec2 middle = (s.layer.bottomLeft + s.layer.topRight) * 0.5f;
        const Image* image = s.object->GetComponent<Image>();
        out.card.pieces.push_back(
            {image->activeSprite()->path, middle.x, middle.y, s.size.x, s.size.y, s.rotation});
    }
    return out;
}

void KeepInAlbum(World& world, const GameObject& candy, const GameObject* stick,
                 const GameObject* candyPicture) {
    AlbumKeeper::For(world).Keep(CardOf(candy, stick, candyPicture));
}

}  // namespace vz
