// A decoration category: a button that fills the sub-item bar (which several categories may
// share) with its numbered thumbnails; a tap on thumbnail i applies sub-item i to the candy.
// A replaceable category shows one picture of its own on the candy (each choice replaces it);
// a pieces category adds a new piece for each tap, which can then be dragged, turned, zoomed
// and deleted, and its sub-item 1 may be an undo button that takes back the last piece added.
// Every picture comes from resourcesPath + folderName + "/Thumbs/" or "/Images/" + number.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Resources.h"
#include "engine/ui/PictureForesight.h"

namespace vz {

class PanningTools;
class SoundPlayer;

class DecorationItem : public Component, public ForeseesPictures {
    VZ_COMPONENT(DecorationItem)
  public:
    std::string itemName;  // placed pieces are named number + "-" + itemName
    int itemCode = 0;
    int subItemsCount = 0;  // sub-items are numbered 1 to subItemsCount
    bool isReplaceable = false;
    bool isOptional = false;     // sub-item 1 is "none": it sounds like an undo
    bool canUndo = false;        // pieces: sub-item 1 takes back the last piece
    bool allowMultiple = false;  // pieces: the same sub-item may be placed again
    std::string folderName;
    std::string resourcesPath;
    Ref<GameObject> subItemsBar;  // the sliding bar around the grid
    Ref<Transform> subItemsGrid;  // holds the thumbnails, with a layout group
    float thumbnailsSpace = 9;
    // One thumbnail (an image with a button), and the piece a pieces category places: objects
    // are made from templates.
    std::shared_ptr<Template> gridElement;
    std::shared_ptr<Template> pieceTemplate;
    // Replaceable: the picture replaced. Pieces: where new pieces go (its parent takes them,
    // and they start at its place and with its placement).
    Ref<GameObject> respectiveItem;
    bool showOnStart = false;
    std::shared_ptr<AudioClip> itemSound;
    Ref<PanningTools> panningTools;  // may be empty: pieces are then placed unselected
    EventList additionalEvent;       // after every application of a sub-item
    int selectedSubItemNum = 0;

    static constexpr float kHiddenBarY = -130;  // where HideSubItems slides the bar to
    static constexpr float kHideTime = 0.4f;
    static constexpr float kShowAgainDelay = 0.5f;

    void Start() override;
    // The thumbnails, which the open category shows from the first frame and the others at a
    // tap.
    void ForeseePictures(PictureForesight& foresight) const override;

    void ShowSubItems();
    void ApplyItem(int num);
    // Applies sub-item num as a tap on its thumbnail does, for a thumbnail dragged out of the
    // bar and let go at `screen`: a piece placed starts there (still, selected) rather than at a
    // random spot. Returns that piece, or null when the sub-item placed none.
    GameObject* DropItem(int num, glm::vec2 screen);
    void ItemClicked();
    void HideSubItems();

    bool isShowingSubItems() const { return isShowingSubItems_; }
    bool isSideBarMoving() const { return isSideBarMoving_; }
    // The pieces placed, oldest first (entries deleted with the tool bar read as empty).
    const std::vector<Ref<GameObject>>& subItemsList() const { return subItemsList_; }

    std::string ThumbPath(int num) const;
    std::string ImagePath(int num) const;
    std::string PieceName(int num) const;

  private:
    void Undo();
    void PlacePiece(int num);
    void SetGridWidth();

    Ref<Component> sfx_;  // the scene's sound player, found on start
    SoundPlayer* Sfx() const;
    bool isShowingSubItems_ = false;
    bool isSideBarMoving_ = false;
    std::shared_ptr<AudioClip> undoSound_;
    std::shared_ptr<AudioClip> clickSound_;  // loaded for the thumbnails; none plays it yet
    glm::vec2 subItemsGridPos_{0};
    std::vector<Ref<GameObject>> subItemsList_;
    Ref<GameObject> placed_;  // the piece the last application placed
    bool dropping_ = false;
    glm::vec2 dropAt_{0};
};

}  // namespace vz
