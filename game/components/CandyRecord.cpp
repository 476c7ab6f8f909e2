// CandyRecord: a candy's pictures to the record and back.
#include "game/components/CandyRecord.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace vz {

namespace {
// The candy's own body: its pictures come from the choices, not from the decorating.
bool IsBody(const std::string& name) {
    return name == "Stick" || name == "Candy";
}
}  // namespace

// Walks the direct children in sibling order, so the list runs back to front and DressCandy can
// restack it by going through it once. A hidden child, or one without an Image, a rect or a
// sprite, leaves no entry.
std::vector<CandyPart> RecordCandyParts(const Transform& candy) {
    std::vector<CandyPart> parts;
    for (Transform* child : candy.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf() || IsBody(object.name())) continue;
        const Image* image = object.GetComponent<Image>();
        const RectTransform* rect = child->AsRect();
        if (!image || !rect || !image->sprite) continue;
        CandyPart part;
        part.name = object.name();
        // The path is kept rather than the sprite, so DressCandy can load the picture again by it.
        part.picture = image->sprite->path;
        part.position = rect->anchoredPosition();
        part.size = rect->size();
        part.turn = child->localEulerAngles().z;
        part.scale = glm::vec2(child->localScale());
        parts.push_back(std::move(part));
    }
    return parts;
}

void DressCandy(Transform& candy, const std::vector<CandyPart>& parts, World& world) {
    for (const CandyPart& part : parts) {
        Transform* at = candy.Find(part.name);
        // Only a direct child counts as the candy's own part; a match deeper down is passed over
        // and a new picture is made instead.
        if (at && at->parent() != &candy) at = nullptr;
        if (!at) {
            GameObject* made = world.CreateObject(part.name, &candy, true);
            made->AddComponent<Image>()->raycastTarget = false;
            at = &made->transform();
        } else {
            // Each part in turn goes to the end: children B, A with a record of A, B become A, B.
            // Children the record does not name, such as the body, end up behind.
            at->SetAsLastSibling();  // in the order the record keeps
        }
        GameObject& object = at->gameObject();
        if (RectTransform* rect = at->AsRect()) {
            rect->SetAnchoredPosition(part.position);
            rect->SetSize(part.size);
        }
        at->SetLocalEulerAngles({0, 0, part.turn});
        at->SetLocalScale({part.scale, 1});
        if (Image* image = object.GetComponent<Image>())
            image->sprite = world.resources().Load<Sprite>(part.picture);
        // A part the candy already had may be hidden, so it is shown once its picture and
        // placement are set.
        object.SetActive(true);
    }
}

}  // namespace vz
