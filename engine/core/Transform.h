// Transforms place a scene object: local position, Euler rotation (degrees) and scale, under a
// parent. RectTransform adds the canvas layout: anchors, pivot, anchored position and size.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace vz {

class GameObject;
class RectTransform;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    virtual ~Transform() = default;

    GameObject& gameObject() const { return *owner_; }
    virtual RectTransform* AsRect() { return nullptr; }

    // Local placement.
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p);
    glm::vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s);

    // World placement (computed through the parents; setting keeps the parent).
    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Hierarchy. With worldPositionStays the object keeps its world placement under the new
    // parent; without it, it keeps its local values. A null parent makes it a root.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by name; "a/b" walks a path of child names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Sibling index: place among the parent's children (or among the roots); draw order follows.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    static glm::quat EulerToQuat(glm::vec3 degrees);
    static glm::vec3 QuatToEuler(glm::quat q);

  protected:
    virtual void OnLocalPositionSet() {}
    virtual void OnParentChanged() {}
    void MarkDirty();
    glm::vec3 localPosition_{0};

  private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& SiblingList();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localEuler_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    mutable bool dirty_ = true;
};

// Rect of a canvas element, in its own local units, relative to its pivot.
struct LocalRect {
    glm::vec2 min{0};
    glm::vec2 size{0};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform final : public Transform {
  public:
    explicit RectTransform(GameObject& owner) : Transform(owner) {}
    RectTransform* AsRect() override { return this; }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 a);
    void SetAnchorMax(glm::vec2 a);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 p);
    void SetAnchoredPosition(glm::vec2 p);
    void SetSizeDelta(glm::vec2 s);

    // The resolved size (the parent's size between the anchors plus sizeDelta) and the rect
    // around the pivot, in local units.
    glm::vec2 size() const;
    void SetSize(glm::vec2 s);  // sizeDelta such that size() becomes s
    LocalRect rect() const;

  protected:
    void OnLocalPositionSet() override;
    void OnParentChanged() override;

  private:
    glm::vec2 AnchorReference() const;
    void Relayout();  // after a change of anchors or of the parent's size

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0};
    glm::vec2 sizeDelta_{100};
};

}  // namespace vz
