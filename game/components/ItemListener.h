// What a draggable item tells the scene controller it reports to: picked up, put back, and a
// listed body's contact starting and ending while held. Controllers implement it; the item finds
// it among the components of its scene object.
#pragma once

namespace vz {

class GameObject;
class Item;

class ItemListener {
  public:
    virtual void SetSelectedItem(Item* item) = 0;
    virtual void ItemReleased(Item* item) = 0;
    virtual void ItemOnTriggerEnter(GameObject* interactWith) = 0;
    virtual void ItemOnTriggerExit(GameObject* interactWith) = 0;

  protected:
    ~ItemListener() = default;
};

}  // namespace vz
