// The main menu's more-games button: its icon cycles through the maker's games, a press opens
// the store's list of them and slides in a panel of game links, and the panel's close button
// slides it away again.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace vz {

class Image;
class Sfx;
class World;

class MoreGamesScript : public Component {
    VZ_COMPONENT(MoreGamesScript)
  public:
    Ref<GameObject> moreGamesUI;  // the panel with the game links
    Ref<RectTransform> scroll;    // the panel's list, put back at its top on close
    Ref<Image> moregamesImage;    // the button's icon
    std::vector<std::shared_ptr<Sprite>> icons;
    glm::vec2 scrollRectPos{0, 0};  // where the list is put back to

    // How far down the panel slides away, and how long it takes either way.
    static constexpr float kHiddenY = -950;
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kIconPeriod = 0.85f;

    void Start() override;

    // The button whose panel is up (not on its way down), if any: what the back key closes.
    static MoreGamesScript* OpenPanel(World& world);

    void MoreGamesClicked();
    void GameClicked(const std::string& link);
    void CloseClicked();

    int iconSprNum() const { return iconSprNum_; }

  private:
    void ChangeButtonIcon();
    void ClickSound();
    // Every address this button leads to leaves the game here.
    void OpenLink(const std::string& url);
    void SlideIn();
    // A slide under way ends now, where it was heading.
    void EndSlide();
    void Closed();  // the end of a close: hidden, the list back at its top

    Ref<Sfx> sfx_;
    int iconSprNum_ = 0;
    float restY_ = 0;       // the panel's local y as the scene lays it out
    bool closing_ = false;  // the last slide was the close's
};

}  // namespace vz
