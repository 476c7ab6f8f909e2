// The card of a decorated candy: its shown pictures' corners, in the candy's own units, fitted
// onto the card's pixels.
#include "game/flow/AlbumCapture.h"

#include <algorithm>
#include <ctime>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/state/DecoratedCandy.h"

namespace vz {
namespace {

constexpr float kCardMargin = 0.06f;  // of the card's width, on every side

// Every shown picture at and under `t`, back to front, its corners in the candy's units (y up).
void CollectShown(const Transform& t, const glm::mat4& toCandy, std::vector<CanvasLayer>& out) {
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
        out.push_back(
            {sprite->file(), at(min.x, max.y), at(max.x, max.y), at(min.x, min.y), image->alpha()});
    }
    for (const Transform* child : t.children()) CollectShown(*child, toCandy, out);
}

}  // namespace

CardToKeep CardOf(const GameObject& candy) {
    CardToKeep out;
    // What it carries is the run's record of it, written as the candy was handed on.
    const DecoratedCandy& record = DecoratedCandy::For(candy.world());
    out.card = {record.flavorNum, record.stickNum, record.shapeNum, record.parts};
    out.when = std::time(nullptr);

    std::vector<CanvasLayer> shown;
    CollectShown(candy.transform(), candy.transform().worldToLocal(), shown);
    if (shown.empty()) return out;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const CanvasLayer& l : shown) {
        for (glm::vec2 p :
             {l.topLeft, l.topRight, l.bottomLeft, l.topRight + l.bottomLeft - l.topLeft}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // Fitted whole, centred, keeping its shape; y turns down for the card's pixels.
    const glm::vec2 card(Album::kCardWidth, Album::kCardHeight);
    const glm::vec2 room = card - 2.0f * kCardMargin * card.x;
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1));
    const float scale = std::min(room.x / extent.x, room.y / extent.y);
    const glm::vec2 centre = (lo + hi) * 0.5f;
    auto place = [&](glm::vec2 p) {
        return card * 0.5f + glm::vec2(p.x - centre.x, centre.y - p.y) * scale;
    };
    for (CanvasLayer& layer : shown) {
        layer.topLeft = place(layer.topLeft);
        layer.topRight = place(layer.topRight);
        layer.bottomLeft = place(layer.bottomLeft);
    }
    out.layers = std::move(shown);
    return out;
}

void KeepInAlbum(World& world, const GameObject& candy) {
    AlbumKeeper::For(world).Keep(CardOf(candy));
}

}  // namespace vz
