// The album, opened from the main menu's picture book: every candy the child kept and every
// photo taken, newest first, in a scrolling grid of thumbnails that arrive from worker threads
// as they are made. A tap shows one large; a swipe or the arrows turn to the next; a card's big
// play button starts a round with that candy's flavour, stick and shape; deleting is behind the
// parental gate. Pictures that cannot be shown are left out, never shown broken.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/platform/Thumbnails.h"
#include "engine/ui/Sprite.h"
#include "game/state/Album.h"

namespace vz {

class RawImage;
class Sfx;

class AlbumScene : public Component {
    VZ_COMPONENT(AlbumScene)
  public:
    Ref<RectTransform> grid;            // the scroll view's content: the cells go in here
    Ref<GameObject> empty;              // shown when there is nothing yet
    Ref<GameObject> large;              // the large view, hidden until a tap
    Ref<RawImage> largePicture;         // its picture; it fits inside its parent's rect
    Ref<GameObject> playAgain;          // shown for cards
    std::shared_ptr<Sprite> cellFrame;  // a thumbnail's frame
    std::shared_ptr<AudioClip> openSound, pageSound;

    // Thumbnails are made this large on their longer side; a picture shown large, this.
    static constexpr int kThumbSide = 200;
    static constexpr int kLargeSide = 1024;
    // Finished thumbnails made into textures in one frame: each is a small upload.
    static constexpr size_t kUploadsPerFrame = 4;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Open(int index);  // shows entry `index` of the listing large
    void CloseLarge();
    void ShowNext();
    void ShowPrevious();
    void PlayAgainClicked();
    void DeleteClicked();  // asks the grown-up first
    void HomeClicked();
    void BackKeyPressed();

    // What is listed and shown, newest first (tests, the bot).
    const std::vector<AlbumEntry>& entries() const { return entries_; }
    int shownLarge() const { return current_; }
    // How many thumbnails are on show (made and uploaded).
    int thumbnailsShown() const;

  private:
    struct Cell {
        Ref<GameObject> object;
        Ref<RawImage> thumb;
    };
    void BuildGrid();
    void Layout();
    void Place(const Thumbnail& thumbnail);
    void Remove(size_t index);
    void ShowLarge(bool turned);
    static void Fit(RawImage& image, int width, int height, glm::vec2 room);
    void FitLarge(int width, int height);
    void Click();

    Album album_ = Album::ForGame();
    std::vector<AlbumEntry> entries_;
    std::vector<Cell> cells_;
    int current_ = -1;
    glm::vec2 fittedCanvas_{0};  // the canvas the large view was last fitted to
    Sfx* sfx_ = nullptr;
};

}  // namespace vz
