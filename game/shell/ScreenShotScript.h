// The screenshot panel of a play scene: captures the screen at the end of the frame (without
// the panel's own content), shows the picture, saves it as a JPEG file in the device's shared
// picture folder, says so with a toast, and a second later freezes the game behind the panel.
// The cross unfreezes the game, hides the content and tells its listeners (the settings
// button comes back).
#pragma once

#include <ctime>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/platform/Links.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

namespace vz {

class Image;
class Sfx;

class ScreenShotScript : public Component {
    VZ_COMPONENT(ScreenShotScript)
  public:
    Ref<Image> snapShot;    // shows the captured picture
    Ref<GameObject> stuff;  // the panel's visible content; hidden while the screen is read
    // More of the scene kept out of the picture (a scene's bars and tools), so the photo shows
    // what the child made; each is hidden only if it showed, and shown again after.
    std::vector<Ref<GameObject>> hiddenInPicture;
    std::shared_ptr<AudioClip> cameraSound;
    Ref<Image> frame;  // scene-set; nothing reads it
    // Where pictures are saved: empty for the platform's own place (DefaultFolder).
    std::string folder;
    // On the desktop a saved picture is not handed to another program unless this is set; a
    // page offers it as a download, a phone opens it.
    bool openSavedPicture = Links::kHandsOnSavedPictures;
    std::shared_ptr<Texture2D> lastShot;  // the last capture, screen-sized RGB
    Sfx* sfx = nullptr;                   // found each time the component is enabled

    // Raised each time the panel closes.
    EventList onCrossClicked;

    void OnEnable() override;
    // A window that changes shape while the photo shows gets the photo fitted to it again.
    void LateUpdate() override;
    void OnDestroy() override;

    void ScreenshotButtonClicked();
    void CrossClicked();
    // The panel whose picture is showing in this scene, or null: the back key closes it first.
    static ScreenShotScript* OpenPreview(World& world);
    Routine TakeScreenshot(int width, int height, std::string name);
    Routine SaveToGallery(int width, int height);
    // The picture saved in the persistent data folder under `name` (joined without a
    // separator), as a sprite over the whole picture; none (logged) when it is not there.
    static std::shared_ptr<Sprite> GetSprite(int height, int width, const std::string& name);

    // "/mnt/sdcard/VezeviZeror/" on Android; the user's picture folder + "/VezeviZeror/" elsewhere.
    static std::string DefaultFolder();
    std::string SaveFolder() const;
    // The file a save at `when` writes: VezeviZeror + local MMddyyyyHHmmss + ".jpg" in the folder.
    std::string FileName(std::time_t when) const;
    // The clock saves are named by; tests set their own.
    static inline std::time_t (*clock)() = [] { return std::time(nullptr); };

  private:
    void ShapePhoto(float width, float height);

    glm::vec2 shotSize_{0};         // the picture the photo shows, in pixels
    glm::vec2 shapedForCanvas_{0};  // the canvas size the photo was last fitted to

    Tween freeze_;
    bool froze_ = false;  // the game behind the panel is frozen by it
};

}  // namespace vz
