// A picture the player picks up and carries with a finger (the sugar bowl, the candy stick):
// lifted above the scene while held, put back on release, contacts with listed bodies reported,
// and an idle animation that invites the touch (played by the ItemIdle it adds when made). It
// tells what happens to the ItemListener on the scene object "SceneManager" (or the object it is
// given).
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace vz {

class ItemIdle;
class ItemListener;
class Rigidbody2D;

enum class AnimationType { Scale = 0, Bounce = 1, Wave = 2, None = 3 };

class Item : public Component {
    VZ_COMPONENT(Item)
  public:
    std::vector<std::string> itemsToInteractWith;  // names of the bodies whose contacts count
    glm::vec3 holdPositionOffset{0};
    glm::vec3 holdRotation{0};
    bool useDefaultRotation = true;
    glm::vec3 holdScale{1};
    bool useDefaultScale = true;
    std::shared_ptr<Sprite> holdSprite;
    // Where, how turned and how big it goes back to, and its picture when not held; taken on
    // creation, and the scene controller may overwrite them.
    glm::vec3 startPosition{0};  // anchored x, y; z is 0
    glm::vec3 startRotation{0};
    glm::vec3 startScale{1};
    std::shared_ptr<Sprite> origionalSprite;
    bool canDrag = true;
    bool canAnimate = false;
    bool randomAnimationTime = false;
    AnimationType animType = AnimationType::Scale;
    bool isHoldingItem = false;

    void SetSceneManager(GameObject* sceneManager);
    void EnableDrag(bool flag);
    void DoAnimate(bool flag);
    void SetResetPosOnPointerUp(bool flag);
    void Reset();
    void ResetStartPosition();
    void ResetSprite();
    void ResetParent();
    void ResetParent(Transform* parent, int siblingIndex);
    void ResetOriginalSprite();
    void ResetOriginalSprite(std::shared_ptr<Sprite> sprite);
    // Up to the top of the canvas, under its last child (the scene's own chrome), keeping its
    // place on the screen: where a held item is drawn.
    void RaiseAboveScene();

    // The body added for the time of holding, if any.
    Rigidbody2D* heldBody() const;
    GameObject* sceneManager() const;
    GameObject* shadow() const { return shadow_.Get(); }

    void Awake() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

  private:
    void Animate();
    void StopAnimating();
    ItemIdle& Idle();  // made with an item that animates, or on first use
    void ShowSprite(const std::shared_ptr<Sprite>& sprite);
    void ShowShadow(bool show);
    void DestroyBody();
    bool Listed(const GameObject& other) const;
    ItemListener* Listener() const;

    Ref<GameObject> startParent_;
    int siblingIndex_ = 0;
    bool hasStartParent_ = false;  // picked up once, or given a place by ResetParent
    Ref<Rigidbody2D> rigidBody_;
    Ref<GameObject> shadow_;
    bool canResetPosOnPointerUp_ = true;
    Ref<GameObject> sceneManager_;
};

}  // namespace vz
