// The item's idle animation: the squash, the hop and the wave, and the pause between cycles.
#include "game/components/ItemIdle.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/components/Item.h"

namespace vz {

VZ_REGISTER(ItemIdle, Component) {
    t.Operation("Animate", &ItemIdle::Animate);
}

void ItemIdle::Play() {
    Animate();
}

void ItemIdle::Stop() {
    CancelInvoke("Animate");
}

bool ItemIdle::playing() const {
    return IsInvoking("Animate");
}

void ItemIdle::Animate() {
    const Item* item = GetComponent<Item>();
    if (!item || item->animType == AnimationType::None) return;
    Transform& t = transform();
    GameObject* self = &gameObject();
    // The squash is around the scale the item rests at. Its own scale at this moment would do
    // as well, were it not that a bounce's squash ends exactly when the next cycle starts, and
    // delayed calls run before tweens in a frame: read then, the item would shrink a little
    // with every cycle.
    const glm::vec3 scale = item->startScale;
    const float s = scale.x, up = s + 0.1f, dn = s - 0.1f;
    const float y0 = t.localPosition().y;
    // The squash keeps the depth of the scale as it is: a flat (zero) depth would leave the
    // picture without an inverse, and the pointer could no longer find it.
    auto squash = [&t, z = scale.z](float a, float b, float time) {
        return Tween::Scale(t, {a, b, z}, time);
    };
    auto squashOnce = [&](Tween& sequence) {
        sequence.Append(squash(up, dn, 0.125f)).Append(squash(dn, up, 0.125f)).AppendInterval(0.1f);
        sequence.Append(squash(s, s, 0.15f));
    };
    const Ref<GameObject> shadowRef = item->shadow();
    // The shadow shrinks away while the item hops up and comes back as it lands.
    auto shadowStep = [shadowRef](float dy, float to, float scaleTime) {
        GameObject* shadow = shadowRef.Get();
        if (!shadow) return;
        Transform& st = shadow->transform();
        Tween::MoveLocalY(st, st.localPosition().y + dy, 0.15f);
        Tween::Scale(st, {to, to, st.localScale().z}, scaleTime);
    };

    float base = 1;
    switch (item->animType) {
        case AnimationType::Scale: {
            Tween squashSeq = Tween::Sequence(self).AppendInterval(1);
            squashOnce(squashSeq);
            break;
        }
        case AnimationType::Bounce: {
            Tween squashSeq = Tween::Sequence(self).AppendInterval(1);
            squashOnce(squashSeq);
            squashOnce(squashSeq);
            Tween::Sequence(self)
                .AppendInterval(1.1f)
                .AppendCallback([shadowStep] { shadowStep(-40, 0.8f, 0.15f); })
                .Append(Tween::MoveLocalY(t, y0 + 50, 0.15f))
                .AppendInterval(0.1f)
                .AppendCallback([shadowStep] { shadowStep(40, 1, 0.1f); })
                .Append(Tween::MoveLocalY(t, y0, 0.15f))
                .AppendInterval(0.2f);
            break;
        }
        case AnimationType::Wave: {
            Tween squashSeq = Tween::Sequence(self).AppendInterval(1);
            squashOnce(squashSeq);
            squashSeq.AppendInterval(1.2f);
            squashSeq.Append(squash(dn, up, 0.125f))
                .Append(squash(up, dn, 0.125f))
                .AppendInterval(0.1f);
            squashSeq.Append(squash(s, s, 0.15f));
            Tween::Sequence(self)
                .AppendInterval(1.1f)
                .AppendCallback([shadowRef] {
                    if (GameObject* shadow = shadowRef.Get()) shadow->SetActive(false);
                })
                .Append(Tween::MoveLocalY(t, y0 + 40, 0.1f))
                .AppendInterval(1.6f)
                .Append(Tween::MoveLocalY(t, y0, 0.1f))
                .AppendCallback([shadowRef] {
                    if (GameObject* shadow = shadowRef.Get()) shadow->SetActive(true);
                });
            const Ref<GameObject> selfRef = self;
            Tween::Sequence(self).AppendInterval(1.375f).AppendCallback([selfRef] {
                GameObject* object = selfRef.Get();
                if (!object) return;
                Tween turns = Tween::Sequence(object);
                for (float angle : {15.0f, 0.0f, -15.0f, 0.0f, 15.0f, 0.0f, -15.0f, 0.0f}) {
                    turns.Append(Tween::RotateZ(object->transform(), angle, 0.15f));
                }
            });
            base = 3.1f;
            break;
        }
        case AnimationType::None:
            return;
    }
    const float pause = item->randomAnimationTime ? world().random().Range(base, base + 2) : base;
    Invoke("Animate", pause + 1);
}

}  // namespace vz
