// The album scene: the grid built from the listing, thumbnails placed as they come, the large
// view, play again and the grown-ups' delete.
#include "game/flow/AlbumScene.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture2D.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/Sfx.h"
#include "game/state/AlbumKeeper.h"
#include "game/state/Constants.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(AlbumScene, Component) {
    t.Field("grid", &AlbumScene::grid);
    t.Field("empty", &AlbumScene::empty);
    t.Field("large", &AlbumScene::large);
    t.Field("largePicture", &AlbumScene::largePicture);
    t.Field("playAgain", &AlbumScene::playAgain);
    t.Field("cellFrame", &AlbumScene::cellFrame);
    t.Field("openSound", &AlbumScene::openSound);
    t.Field("pageSound", &AlbumScene::pageSound);
    t.Operation("CloseLarge", &AlbumScene::CloseLarge);
    t.Operation("ShowNext", &AlbumScene::ShowNext);
    t.Operation("ShowPrevious", &AlbumScene::ShowPrevious);
    t.Operation("PlayAgainClicked", &AlbumScene::PlayAgainClicked);
    t.Operation("DeleteClicked", &AlbumScene::DeleteClicked);
    t.Operation("HomeClicked", &AlbumScene::HomeClicked);
    t.Operation("OnBackKey", &AlbumScene::BackKeyPressed);
}

namespace {
// The grid: three columns that fit the middle 576 units, each cell a frame with its picture.
constexpr int kAlbumColumns = 3;
constexpr float kAlbumCellWidth = 176, kAlbumCellHeight = 216;
constexpr float kAlbumPitchX = 184, kAlbumPitchY = 226, kAlbumTop = 16;
constexpr float kAlbumPictureWidth = 152, kAlbumPictureHeight = 192;
// The largest a picture is shown, in canvas units; the buttons stay below it.
constexpr float kAlbumLargeMostWidth = 900, kAlbumLargeMostHeight = 580;
}  // namespace

void AlbumScene::Start() {
    sfx_ = Sfx::Find(world());
    if (large) large->SetActive(false);
    // A card still being written (the child came straight here from decorating) is waited for:
    // it takes milliseconds, and the newest candy belongs at the top. A page's main thread may
    // not wait: there it shows at the next opening.
#ifndef __EMSCRIPTEN__
    if (AlbumKeeper* keeper = world().context().Find<AlbumKeeper>()) keeper->Finish();
#endif
    entries_ = album_.List();
    Log::Info(Cat("album: ", entries_.size(), " pictures"));
    BuildGrid();
    if (sfx_ && openSound) sfx_->PlaySoundEffect(openSound);
}

void AlbumScene::OnDestroy() {
    // Thumbnails asked for and not yet made are no longer wanted; those made stay kept.
    Thumbnails::Shared().Forget();
}

void AlbumScene::BuildGrid() {
    Thumbnails& thumbnails = Thumbnails::Shared();
    thumbnails.Forget();
    for (const Cell& cell : cells_) {
        if (GameObject* o = cell.object.Get()) Object::Destroy(o);
    }
    cells_.clear();
    if (empty) empty->SetActive(entries_.empty());
    if (!grid) {
        // A scene file without its grid still keeps a cell for every picture, empty, so that a
        // picture and its cell share an index whatever the file holds.
        Log::Error(Cat("album: \"", world().activeScene().name, "\" has no grid; its ",
                       entries_.size(), " pictures cannot be shown"));
        cells_.resize(entries_.size());
        return;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        GameObject* object = world().CreateObject(Cat("Picture ", i + 1), grid.Get(), true);
        RectTransform* rect = object->transform().AsRect();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetSize({kAlbumCellWidth, kAlbumCellHeight});
        Image* frame = object->AddComponent<Image>();
        frame->sprite = cellFrame;
        Button* button = object->AddComponent<Button>();
        const std::string file = entries_[i].picture;
        button->onClick.AddListener(IfAlive(this, [file](AlbumScene& album) {
            for (size_t k = 0; k < album.entries_.size(); ++k) {
                if (album.entries_[k].picture == file) album.Open(int(k));
            }
        }));
        GameObject* picture = world().CreateObject("Thumb", &object->transform(), true);
        picture->transform().AsRect()->SetSize({kAlbumPictureWidth, kAlbumPictureHeight});
        RawImage* thumb = picture->AddComponent<RawImage>();
        thumb->raycastTarget = false;
        thumb->SetEnabled(false);  // until its thumbnail comes
        cells_.push_back({object, thumb});
        thumbnails.Request(file, kThumbSide);
    }
    Layout();
}

void AlbumScene::Layout() {
    for (size_t i = 0; i < cells_.size(); ++i) {
        GameObject* o = cells_[i].object.Get();
        if (!o) continue;
        o->SetName(Cat("Picture ", i + 1));  // in the order shown, after a deletion too
        const int row = int(i) / kAlbumColumns, column = int(i) % kAlbumColumns;
        o->transform().AsRect()->SetAnchoredPosition(
            {float(column - 1) * kAlbumPitchX,
             -(kAlbumTop + float(row) * kAlbumPitchY + kAlbumCellHeight / 2)});
    }
    const int rows = (int(cells_.size()) + kAlbumColumns - 1) / kAlbumColumns;
    if (grid)
        grid->SetSize(
            {float(kAlbumColumns) * kAlbumPitchX, kAlbumTop * 2 + float(rows) * kAlbumPitchY});
}

int AlbumScene::thumbnailsShown() const {
    int shown = 0;
    for (const Cell& cell : cells_) {
        if (const RawImage* thumb = cell.thumb.Get(); thumb && thumb->enabled()) ++shown;
    }
    return shown;
}

void AlbumScene::Update() {
    for (const Thumbnail& thumbnail : Thumbnails::Shared().Take(kUploadsPerFrame)) Place(thumbnail);
}

// Cells scrolled out of the viewport are not drawn: the mask would hide them, but each is two
// draws of textures of their own, and an album of sixty drew ten times what shows.
void AlbumScene::LateUpdate() {
    // A window changed under the large view: the frame is fitted again, so that it and its
    // close button stay inside (a wide photo's frame was sized for the wider window before).
    const RawImage* shown = largePicture.Get();
    if (large && large->activeSelf() && shown && shown->texture &&
        world().camera().CanvasSize() != fittedCanvas_)
        FitLarge(shown->texture->width(), shown->texture->height());
    const Transform* viewport = grid ? grid->parent() : nullptr;
    const RectTransform* box = viewport ? const_cast<Transform*>(viewport)->AsRect() : nullptr;
    if (!box) return;
    const float scrolled = grid->anchoredPosition().y, height = box->size().y;
    for (size_t i = 0; i < cells_.size(); ++i) {
        GameObject* o = cells_[i].object.Get();
        if (!o) continue;
        const int row = int(i) / kAlbumColumns;  // whole rows above this cell
        const float top = scrolled - (kAlbumTop + float(row) * kAlbumPitchY);
        // A row beyond each edge stays drawn, so a quick fling never shows an empty cell.
        const bool near = top - kAlbumCellHeight < kAlbumPitchY && top > -height - kAlbumPitchY;
        if (o->activeSelf() != near) o->SetActive(near);
    }
}

void AlbumScene::Fit(RawImage& image, int width, int height, glm::vec2 room) {
    RectTransform* rect = image.rectTransform();
    if (!rect || width <= 0 || height <= 0) return;
    // The picture keeps its own shape, as large as its place allows.
    const float scale = std::min(room.x / float(width), room.y / float(height));
    rect->SetSize({float(width) * scale, float(height) * scale});
}

// The large picture keeps its own shape, and so does its frame: a landscape photo gets a
// landscape frame, as wide as the window allows, rather than bands inside a portrait one. The
// frame and the picture's place follow the picture; the buttons below stay where they are.
void AlbumScene::FitLarge(int width, int height) {
    RawImage* picture = largePicture.Get();
    Transform* roomTransform = picture ? picture->transform().parent() : nullptr;
    RectTransform* room = roomTransform ? roomTransform->AsRect() : nullptr;
    Transform* frameTransform = room ? room->parent() : nullptr;
    RectTransform* frame = frameTransform ? frameTransform->AsRect() : nullptr;
    if (!frame || width <= 0 || height <= 0) return;
    const glm::vec2 border = frame->size() - room->size();
    const glm::vec2 canvas = world().camera().CanvasSize();
    fittedCanvas_ = canvas;
    const glm::vec2 most(std::min(canvas.x - 140, kAlbumLargeMostWidth), kAlbumLargeMostHeight);
    const float scale = std::min(most.x / float(width), most.y / float(height));
    const glm::vec2 size(float(width) * scale, float(height) * scale);
    room->SetSize(size);
    picture->rectTransform()->SetSize(size);
    frame->SetSize(size + border);
}

void AlbumScene::Place(const Thumbnail& thumbnail) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const AlbumEntry& e) { return e.picture == thumbnail.file; });
    if (it == entries_.end()) return;
    const size_t index = size_t(it - entries_.begin());
    if (!thumbnail.rgb) {
        // Damaged inside, though it looked whole: left out rather than shown broken.
        Album::TellSkipped(thumbnail.file, thumbnail.error);
        Remove(index);
        return;
    }
    auto texture =
        Texture2D::FromPixels(thumbnail.width, thumbnail.height, PixelFormat::Rgb8, *thumbnail.rgb);
    if (thumbnail.side == kLargeSide) {
        if (int(index) == current_ && largePicture) {
            largePicture->texture = std::move(texture);
            FitLarge(thumbnail.width, thumbnail.height);
        }
        return;
    }
    if (RawImage* thumb = cells_[index].thumb.Get()) {
        thumb->texture = texture;
        Fit(*thumb, thumbnail.width, thumbnail.height, {kAlbumPictureWidth, kAlbumPictureHeight});
        thumb->SetEnabled(true);
    }
    // Shown large while its thumbnail came: the thumbnail stands in until the large one comes.
    if (int(index) == current_ && largePicture && !largePicture->texture) {
        largePicture->texture = texture;
        FitLarge(thumbnail.width, thumbnail.height);
    }
}

void AlbumScene::Remove(size_t index) {
    if (index >= entries_.size()) return;
    if (GameObject* o = cells_[index].object.Get()) Object::Destroy(o);
    entries_.erase(entries_.begin() + std::ptrdiff_t(index));
    cells_.erase(cells_.begin() + std::ptrdiff_t(index));
    Layout();
    if (empty) empty->SetActive(entries_.empty());
    if (current_ < 0) return;
    if (entries_.empty()) {
        CloseLarge();
    } else if (int(index) <= current_) {
        // The one after the removed picture takes its place; the last one's is the one before.
        if (int(index) < current_ || current_ >= int(entries_.size()))
            current_ = std::max(0, current_ - 1);
        ShowLarge(false);
    }
}

void AlbumScene::Open(int index) {
    if (index < 0 || index >= int(entries_.size())) return;
    Click();
    current_ = index;
    ShowLarge(false);
}

void AlbumScene::ShowLarge(bool turned) {
    if (current_ < 0 || current_ >= int(entries_.size())) return;
    const AlbumEntry& entry = entries_[size_t(current_)];
    if (large) large->SetActive(true);
    if (playAgain) playAgain->SetActive(entry.kind == AlbumEntry::Kind::Card);
    if (turned && sfx_ && pageSound) sfx_->PlaySoundEffect(pageSound);
    if (largePicture) {
        // The thumbnail at once, the large picture when it is made.
        const RawImage* thumb = cells_[size_t(current_)].thumb.Get();
        largePicture->texture = thumb && thumb->enabled() ? thumb->texture : nullptr;
        if (largePicture->texture)
            FitLarge(largePicture->texture->width(), largePicture->texture->height());
    }
    Thumbnails::Shared().Request(entry.picture, kLargeSide, /*keep=*/false);
}

void AlbumScene::CloseLarge() {
    if (current_ >= 0) Click();
    current_ = -1;
    if (large) large->SetActive(false);
    if (largePicture) largePicture->texture = nullptr;
}

void AlbumScene::ShowNext() {
    if (current_ < 0 || entries_.empty()) return;
    current_ = (current_ + 1) % int(entries_.size());
    ShowLarge(true);
}

void AlbumScene::ShowPrevious() {
    if (current_ < 0 || entries_.empty()) return;
    current_ = (current_ + int(entries_.size()) - 1) % int(entries_.size());
    ShowLarge(true);
}

void AlbumScene::PlayAgainClicked() {
    if (current_ < 0 || entries_[size_t(current_)].kind != AlbumEntry::Kind::Card) return;
    Click();
    const AlbumCard& card = entries_[size_t(current_)].card;
    GameProps& props = GameProps::For(world());
    props.flavorNum = card.flavorNum;
    props.stickNum = card.stickNum;
    props.shapeNum = card.shapeNum;
    Log::Info(Cat("album: play again with flavour ", card.flavorNum, ", stick ", card.stickNum,
                  ", shape ", card.shapeNum));
    RouteThroughLoading(world(), SceneName::kMaking);
}

void AlbumScene::DeleteClicked() {
    if (current_ < 0) return;
    Click();
    ParentalGate* gate = ParentalGate::For(world());
    if (!gate) return;  // no gate, no deleting
    const std::string file = entries_[size_t(current_)].picture;
    gate->Ask("album: delete " + file, IfAlive(this, [file](AlbumScene& album) {
                  for (size_t k = 0; k < album.entries_.size(); ++k) {
                      if (album.entries_[k].picture != file) continue;
                      if (album.album_.Delete(album.entries_[k])) album.Remove(k);
                      return;
                  }
              }));
}

void AlbumScene::HomeClicked() {
    Click();
    world().LoadScene(SceneName::kMainMenu);
}

void AlbumScene::BackKeyPressed() {
    if (ParentalGate::TakesBackKey(world())) return;
    if (current_ >= 0) {
        CloseLarge();
    } else {
        HomeClicked();
    }
}

void AlbumScene::Click() {
    if (sfx_) sfx_->PlayButtonSound();
}

}  // namespace vz
