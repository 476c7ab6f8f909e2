// Transform and RectTransform.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vz {

// Places objects in a tree and derives their world placement from local values. Setters change the
// local values and mark the subtree dirty; localToWorld rebuilds a cached matrix on the next read,
// parents first. RectTransform keeps the anchored position and the local position in step: a
// change to either updates the other through the parent's rect, and a change of anchors, pivot or
// size passes down to child rects. Code that writes localPosition_ directly has to do both the
// marking and the syncing itself.
glm::quat Transform::EulerToQuat(glm::vec3 d) {
    // Z first, then X, then Y, as 2D art turns about z and stays upright otherwise.
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(glm::quat q) {
    // Inverse of EulerToQuat (R = Ry * Rx * Rz), angles in [0, 360).
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y
        // takes the whole turn: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // Keeps a tiny negative angle from showing as almost 360.
        if (w > 359.9995f) w = 0;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::MarkDirty() {
    // This shortcut holds because localToWorld cleans the parent before the child, so a clean
    // child never sits below a dirty parent.
    if (dirty_) return;  // children of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    OnLocalPositionSet();
    MarkDirty();
}

// Keeps the angles as given, so 450 reads back as 450, unlike SetEulerAngles, which reads them
// back from the quaternion.
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localEuler_ = degrees;
    localRotation_ = EulerToQuat(degrees);
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
        // The recursive call refreshes any dirty ancestors first. World_ and dirty_ are mutable,
        // so this const read writes the cache.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocal() const {
    glm::mat4 m = localToWorld();
    // Flat art is often squashed to a zero depth scale; the plane is still invertible, so
    // stand a unit depth axis in for the lost one instead of returning NaNs.
    if (std::abs(glm::determinant(m)) < 1e-20f) {
        const glm::vec3 x(m[0]), y(m[1]);
        glm::vec3 z = glm::cross(x, y);
        const float len = glm::length(z);
        // For a scale of (2, 3, 0) without rotation the cross product is (0, 0, 6), which becomes
        // (0, 0, 1), and the matrix can be inverted.
        z = len > 1e-20f ? z / len : glm::vec3(0, 0, 1);
        m[2] = glm::vec4(z, 0);
    }
    return glm::inverse(m);
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorld()[3]);
}

// Goes through SetLocalPosition so that a RectTransform also updates its anchored position.
void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    const glm::quat world = EulerToQuat(degrees);
    const glm::quat local = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    localRotation_ = glm::normalize(local);
    // The angles may come back in another form for the same rotation: on a root, (120, 0, 0) is
    // stored as (60, 180, 180).
    localEuler_ = QuatToEuler(localRotation_);
    MarkDirty();
}

// Multiplies scales per axis and ignores rotation, so under a rotated parent with uneven scale it
// is an approximation.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// The result depends on parent_, so SetParent calls this once before changing the parent, to leave
// the old list, and once after, to join the new one.
std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : owner_->world().rootList();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle: refused
    }
    // World values must be taken before the parent changes, as they are computed through it.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    VZ_ASSERT(!newParent || &newParent->gameObject().world() == &owner_->world(),
              "a transform is put under a parent in another world");
    auto& oldList = SiblingList();
    const auto listed = std::find(oldList.begin(), oldList.end(), this);
    VZ_ASSERT(listed != oldList.end(), "a transform is missing from its parent's children");
    oldList.erase(listed);
    parent_ = newParent;
    SiblingList().push_back(this);
    if (newParent && owner_->persistent()) owner_->SetPersistent(false);  // only roots persist

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot);
        localEuler_ = QuatToEuler(localRotation_);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // A parent axis scaled to about zero cannot be divided out, so the world scale is kept
        // there. Otherwise a world scale of 2 under a parent of 0.5 gives 4.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
        // Clearing the flag first stops MarkDirty from returning early, so the whole subtree is
        // marked.
        dirty_ = false;
        MarkDirty();
        // Needs the new localPosition_ and parent: a rect keeps its place and gets a new anchored
        // position. The other branch keeps the anchored position and moves the rect.
        OnLocalPositionSet();
    } else {
        dirty_ = false;
        MarkDirty();
        OnParentChanged();
    }
    owner_->RefreshActive(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[index] : nullptr;
}

// Each name is matched against direct children, and the first match is taken without backtracking:
// if two children are named "a", "a/b" searches the first one only. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->owner_->name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// Also true for the transform itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    // The index counts places after removal: in [A, B, C], moving A to 1 gives [B, A, C].
    // SetAsLastSibling passes 3 here, which is clamped to 2.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(int(SiblingList().size()));
}

// ---------------------------------------------------------------- RectTransform

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = parent() ? parent()->AsRect() : nullptr;
    if (!p) return glm::vec2(0);
    const LocalRect pr = p->rect();
    // The pivot picks the point between the anchors. In a parent 200 wide with a centred pivot,
    // both anchors at 1 give x = -100 + 200 = 100.
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min + pr.size * anchor;
}

glm::vec2 RectTransform::size() const {
    const RectTransform* p = parent() ? parent()->AsRect() : nullptr;
    const glm::vec2 parentSize = p ? p->size() : glm::vec2(0);
    // Equal anchors leave just sizeDelta. Anchors 0 and 1 in a parent 200 wide with sizeDelta -20
    // give 180.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::SetSize(glm::vec2 s) {
    const RectTransform* p = parent() ? parent()->AsRect() : nullptr;
    const glm::vec2 parentSize = p ? p->size() : glm::vec2(0);
    SetSizeDelta(s - parentSize * (anchorMax_ - anchorMin_));
}

LocalRect RectTransform::rect() const {
    const glm::vec2 s = size();
    // A size of 100 with pivot 0.25 spans -25 to 75.
    return {-pivot_ * s, s};
}

void RectTransform::Relayout() {
    const glm::vec2 p = AnchorReference() + anchoredPosition_;
    localPosition_.x = p.x;
    localPosition_.y = p.y;
    MarkDirty();
    // Child rects measure from this rect's size and pivot, so they follow in turn. Plain
    // transforms end the walk, since a rect below one has no parent rect to depend on.
    for (Transform* child : children()) {
        if (RectTransform* r = child->AsRect()) r->Relayout();
    }
}

void RectTransform::OnLocalPositionSet() {
    anchoredPosition_ = glm::vec2(localPosition_) - AnchorReference();
}

void RectTransform::OnParentChanged() {
    Relayout();
}

void RectTransform::SetAnchorMin(glm::vec2 a) {
    SetAnchors(a, anchorMax_);
}
void RectTransform::SetAnchorMax(glm::vec2 a) {
    SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

void RectTransform::SetPivot(glm::vec2 p) {
    pivot_ = p;
    // The anchored position stays, so the rect shifts around its new pivot.
    Relayout();
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    anchoredPosition_ = p;
    const glm::vec2 l = AnchorReference() + p;
    // Written directly, because SetLocalPosition would derive the anchored position again.
    // Children need no relayout: their local positions do not depend on where this rect lies.
    localPosition_.x = l.x;
    localPosition_.y = l.y;
    MarkDirty();
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
    // This rect's own position does not depend on its size, so only the children are laid out
    // again.
    sizeDelta_ = s;
    // Children anchored to this rect move with its edges.
    for (Transform* child : children()) {
        if (RectTransform* r = child->AsRect()) r->Relayout();
    }
}

}  // namespace vz
