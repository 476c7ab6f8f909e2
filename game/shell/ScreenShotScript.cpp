// The screenshot panel: capture, show, save, toast, freeze and close.
#include "game/shell/ScreenShotScript.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Jpeg.h"
#include "engine/platform/Links.h"
#include "engine/ui/Image.h"
#include "game/shell/Sfx.h"
#include "game/shell/ShowToast.h"
#include "game/state/Album.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(ScreenShotScript, Component) {
    t.Field("snapShot", &ScreenShotScript::snapShot);
    t.Field("stuff", &ScreenShotScript::stuff);
    t.Field("hiddenInPicture", &ScreenShotScript::hiddenInPicture);
    t.Field("cameraSound", &ScreenShotScript::cameraSound);
    t.Field("frame", &ScreenShotScript::frame);
    t.Field("folder", &ScreenShotScript::folder);
    t.Field("openSavedPicture", &ScreenShotScript::openSavedPicture);
    t.Operation("ScreenshotButtonClicked", &ScreenShotScript::ScreenshotButtonClicked);
    t.Operation("CrossClicked", &ScreenShotScript::CrossClicked);
}

namespace {
constexpr const char* kSavedToast = "Snapshot saved to gallery!";
// A page keeps no pictures: the photo is offered as a download, and the toast says where it went.
constexpr const char* kDownloadedToast = "Snapshot saved to downloads!";
constexpr int kJpegQuality = 100;
constexpr float kFreezeAfter = 1;
// Of the window's width and height, what the framed photo may take at most.
constexpr glm::vec2 kPhotoRoom{0.8f, 0.72f};

ShowToast* FindShowToast(World& world) {
    ShowToast* found = nullptr;
    world.ForEachObject([&found](GameObject& object) {
        if (!found) found = object.GetComponent<ShowToast>();
    });
    return found;
}
}  // namespace

void ScreenShotScript::OnEnable() {
    sfx = Sfx::Find(world());
}

void ScreenShotScript::LateUpdate() {
    if (!stuff || !stuff->activeInHierarchy() || shotSize_ == glm::vec2(0)) return;
    if (world().camera().CanvasSize() != shapedForCanvas_) ShapePhoto(shotSize_.x, shotSize_.y);
}

void ScreenShotScript::OnDestroy() {
    // Left while frozen (a tap beside the panel can change the scene), the next scene must
    // not start frozen.
    if (froze_) world().time().timeScale = 1;
}

ScreenShotScript* ScreenShotScript::OpenPreview(World& world) {
    ScreenShotScript* open = nullptr;
    world.ForEachObject([&open](GameObject& object) {
        auto* panel = open ? nullptr : object.GetComponent<ScreenShotScript>();
        if (panel && panel->stuff && panel->stuff->activeInHierarchy()) open = panel;
    });
    return open;
}

void ScreenShotScript::ScreenshotButtonClicked() {
    if (sfx) sfx->PlaySoundEffect(cameraSound);
    gameObject().SetActive(true);
    const Screen& screen = world().camera().screen();
    // Both wait for the same frame end; the capture was started first, so it runs first and
    // the save always encodes the picture just taken.
    StartCoroutine(TakeScreenshot(screen.width, screen.height, "VezeviZeror.png"));
    StartCoroutine(SaveToGallery(screen.width, screen.height));
    freeze_.Kill();
    freeze_ =
        Tween::DelayedCall(&gameObject(), kFreezeAfter, IfAlive(this, [](ScreenShotScript& self) {
            self.world().time().timeScale = 0;
            self.froze_ = true;
        }));
}

Routine ScreenShotScript::TakeScreenshot(int width, int height, std::string) {
    const Ref<GameObject> content = stuff;
    if (GameObject* c = content.Get()) c->SetActive(false);
    std::vector<Ref<GameObject>> hidden;
    for (const Ref<GameObject>& object : hiddenInPicture) {
        if (GameObject* o = object.Get(); o && o->activeSelf()) {
            o->SetActive(false);
            hidden.push_back(object);
        }
    }
    co_await EndOfFrame();
    lastShot = Texture2D::CaptureScreen();
    if (lastShot && (lastShot->width() != width || lastShot->height() != height)) {
        Log::Info(Cat("screenshot: the frame is ", lastShot->width(), "x", lastShot->height(),
                      " pixels, the screen ", width, "x", height));
    }
    if (GameObject* c = content.Get()) c->SetActive(true);
    for (const Ref<GameObject>& object : hidden) {
        if (GameObject* o = object.Get()) o->SetActive(true);
    }
    if (snapShot && lastShot) {
        snapShot->sprite = Sprite::FromTexture(lastShot);
        ShapePhoto(float(lastShot->width()), float(lastShot->height()));
    }
}

// The photo takes the shot's own shape, as large as fits the window with room around it: a
// landscape window gives a landscape photo, not a small picture inside a portrait frame. The
// paper, the frame and the close button follow the photo by their anchors. Fitted again when
// the window changes shape under it: a photo of a wide window is wider than a narrower
// window, and would leave the close button beyond its side.
void ScreenShotScript::ShapePhoto(float width, float height) {
    Transform* parent = snapShot ? snapShot->transform().parent() : nullptr;
    RectTransform* photo = parent ? parent->AsRect() : nullptr;
    const RectTransform* picture = snapShot ? snapShot->rectTransform() : nullptr;
    if (!photo || !picture || width <= 0 || height <= 0) return;
    shotSize_ = {width, height};
    shapedForCanvas_ = world().camera().CanvasSize();
    const glm::vec2 border = photo->size() - picture->size();
    const glm::vec2 room = shapedForCanvas_ * kPhotoRoom - border;
    const float fit = std::min(room.x / width, room.y / height);
    if (fit > 0) photo->SetSize(glm::vec2(width, height) * fit + border);
}

Routine ScreenShotScript::SaveToGallery(int, int) {
    co_await EndOfFrame();
    const std::string dir = SaveFolder();
    if (!Files::IsDirectory(dir) && !Files::CreateDirectories(dir)) {
        Log::Error(Cat("screenshot not saved: the folder ", dir, " cannot be made"));
        co_return;
    }
    if (!lastShot || lastShot->format() != PixelFormat::Rgb8) {
        Log::Error("screenshot not saved: nothing was captured");
        co_return;
    }
    std::vector<std::uint8_t> jpeg;
    std::string error;
    if (!EncodeJpeg(lastShot->pixels().data(), lastShot->width(), lastShot->height(), kJpegQuality,
                    jpeg, &error)) {
        Log::Error(Cat("screenshot not saved: ", error));
        co_return;
    }
    const std::string file = FileName(clock());
    if (!Files::WriteAll(file, jpeg)) co_return;  // logged with the reason
    Log::Info(Cat("screenshot saved to ", file));
    const bool downloaded =
        openSavedPicture && Links::OpenPicture(file) && Links::kSavedPicturesAreDownloads;
    if (ShowToast* toast = FindShowToast(world()))
        toast->Show(downloaded ? kDownloadedToast : kSavedToast);
}

void ScreenShotScript::CrossClicked() {
    world().time().timeScale = 1;
    froze_ = false;
    freeze_.Kill();
    if (sfx) sfx->PlayButtonSound();
    if (stuff) stuff->SetActive(false);
    if (snapShot) snapShot->sprite = nullptr;
    lastShot.reset();
    shotSize_ = glm::vec2(0);
    onCrossClicked.Invoke();
}

std::shared_ptr<Sprite> ScreenShotScript::GetSprite(int height, int width,
                                                    const std::string& name) {
    const std::string file = Files::PersistentDataFolder(AppName::kFolder) + name;
    float w = float(width), h = float(height);
    std::string error;
    if (!Texture2D::ReadPictureSize(file, w, h, error)) {
        Log::Error(Cat("saved picture ", file, " not shown: ", error));
        return nullptr;
    }
    return Sprite::FromTexture(Texture2D::FromFile(file, int(w), int(h)));
}

std::string ScreenShotScript::DefaultFolder() {
    return Album::PhotoFolder();
}

std::string ScreenShotScript::SaveFolder() const {
    if (folder.empty()) return DefaultFolder();
    return folder.back() == '/' ? folder : folder + "/";
}

std::string ScreenShotScript::FileName(std::time_t when) const {
    return SaveFolder() + "VezeviZeror" + Files::FormatLocalTime("MMddyyyyHHmmss", when) + ".jpg";
}

}  // namespace vz
