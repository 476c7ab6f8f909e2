// DecorationItem: filling the bar, applying sub-items, undo, and the bar's toggle.
#include "game/components/DecorationItem.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/components/DecorationSubItem.h"
#include "game/components/PanningTools.h"
#include "game/components/ThumbnailDrag.h"
#include "game/state/SoundPlayer.h"

namespace vz {

// Runs one category of decorations, from the bar of thumbnails to the picture or piece a choice
// puts on the scene. ShowSubItems empties the grid and refills it from the template; each
// thumbnail's button leads to ApplyItem, which swaps the category's one picture, takes back the
// last piece or places a new one. DropItem goes the same way, handing its spot to PlacePiece
// through dropping_ and dropAt_ and getting the piece back through placed_. Start must come before
// a first ShowSubItems, since it records the place the grid is put back to. Undo works from
// subItemsList_, which PlacePiece keeps oldest first.
VZ_REGISTER(DecorationItem, Component) {
    t.Field("itemName", &DecorationItem::itemName);
    t.Field("itemCode", &DecorationItem::itemCode);
    t.Field("subItemsCount", &DecorationItem::subItemsCount);
    t.Field("isReplaceable", &DecorationItem::isReplaceable);
    t.Field("isOptional", &DecorationItem::isOptional);
    t.Field("canUndo", &DecorationItem::canUndo);
    t.Field("allowMultiple", &DecorationItem::allowMultiple);
    t.Field("folderName", &DecorationItem::folderName);
    t.Field("resourcesPath", &DecorationItem::resourcesPath);
    t.Field("subItemsBar", &DecorationItem::subItemsBar);
    t.Field("subItemsGrid", &DecorationItem::subItemsGrid);
    t.Field("thumbnailsSpace", &DecorationItem::thumbnailsSpace);
    t.Field("gridElement", &DecorationItem::gridElement);
    t.Field("pieceTemplate", &DecorationItem::pieceTemplate);
    t.Field("respectiveItem", &DecorationItem::respectiveItem);
    t.Field("showOnStart", &DecorationItem::showOnStart);
    t.Field("itemSound", &DecorationItem::itemSound);
    t.Field("panningTools", &DecorationItem::panningTools);
    t.Field("additionalEvent", &DecorationItem::additionalEvent);
    t.Field("selectedSubItemNum", &DecorationItem::selectedSubItemNum);
    t.Operation("ShowSubItems", &DecorationItem::ShowSubItems);
    t.Operation("ApplyItem", &DecorationItem::ApplyItem);
    t.Operation("ItemClicked", &DecorationItem::ItemClicked);
    t.Operation("HideSubItems", &DecorationItem::HideSubItems);
}

namespace {
Image* ImageOf(GameObject& object) {
    return object.GetComponent<Image>();
}

// Accepts null, so a caller can pass an empty ref's Get() and test only the result.
RectTransform* RectOf(Transform* t) {
    return t ? t->AsRect() : nullptr;
}
}  // namespace

// No separator goes between the first two parts, so resourcesPath must bring its own: "Art/" with
// folder "Hats" and number 3 gives "Art/Hats/Thumbs/3".
std::string DecorationItem::ThumbPath(int num) const {
    return resourcesPath + folderName + "/Thumbs/" + std::to_string(num);
}
std::string DecorationItem::ImagePath(int num) const {
    return resourcesPath + folderName + "/Images/" + std::to_string(num);
}
// PlacePiece also finds an earlier copy by this name, so both uses must keep the same form: number
// 3 of "hat" is "3-hat".
std::string DecorationItem::PieceName(int num) const {
    return std::to_string(num) + "-" + itemName;
}

// Null when no player was found on start or the ref is empty; callers test it and go on silently.
SoundPlayer* DecorationItem::Sfx() const {
    return dynamic_cast<SoundPlayer*>(sfx_.Get());
}

void DecorationItem::Start() {
    if (SoundPlayer* player = SoundPlayer::Find(world())) sfx_ = dynamic_cast<Component*>(player);
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(IfAlive(this, &DecorationItem::ShowSubItems));
    // Recorded before ShowSubItems can run below, which moves the grid to this position; otherwise
    // a bar shown on start would jump to (0, 0).
    if (RectTransform* grid = RectOf(subItemsGrid.Get()))
        subItemsGridPos_ = grid->anchoredPosition();
    if (showOnStart) ShowSubItems();
    isShowingSubItems_ = showOnStart;
    undoSound_ = world().resources().Load<AudioClip>("Sounds/undo");
    clickSound_ = world().resources().Load<AudioClip>("Sounds/itempick");
}

void DecorationItem::ForeseePictures(PictureForesight& foresight) const {
    const Transform* grid = subItemsGrid.Get();
    // Without a grid or template ShowSubItems makes no thumbnails, so there is nothing to foresee.
    if (!grid || !gridElement) return;
    Resources& resources = world().resources();
    // Each thumbnail stands in the grid at its sprite's own size (ShowSubItems). Not only the
    // open category's: every other is one tap away, and a bar of nine or thirteen rasterised
    // at that tap would stall the bar's slide. Those are made ready on disk, not held: read
    // from there, a bar costs a few milliseconds at its tap.
    for (int i = 1; i <= subItemsCount; ++i) {
        const auto sprite = resources.Load<Sprite>(ThumbPath(i));
        if (sprite) foresight.Add(sprite.get(), *grid, sprite->size, !showOnStart);
    }
}

// Safe to repeat: whatever the grid holds, from this category or another sharing it, is cleared
// before the new thumbnails are made. With no grid, only the sound, the flag and the hiding of the
// tools take effect.
void DecorationItem::ShowSubItems() {
    if (SoundPlayer* sfx = Sfx()) sfx->PlayButtonSound();
    isShowingSubItems_ = true;
    if (PanningTools* tools = panningTools.Get()) tools->Show(false);
    Transform* grid = subItemsGrid.Get();
    if (!grid) return;
    // An earlier scroll may have left the grid elsewhere. The glide is stopped as well, or it
    // would carry the grid on from its restored place.
    if (RectTransform* rect = grid->AsRect()) rect->SetAnchoredPosition(subItemsGridPos_);
    if (Transform* view = grid->parent()) {
        if (auto* scroll = view->gameObject().GetComponent<ScrollRect>()) scroll->StopMovement();
    }
    GameObject& gridObject = grid->gameObject();
    if (auto* row = gridObject.GetComponent<HorizontalLayoutGroup>())
        row->spacing = thumbnailsSpace;
    else if (auto* column = gridObject.GetComponent<VerticalLayoutGroup>())
        column->spacing = thumbnailsSpace;
    // The old thumbnails leave the grid now, so the layout and the width below count only the
    // new ones (a destroyed object goes at the end of the frame).
    while (grid->childCount() > 0) {
        Transform* old = grid->GetChild(grid->childCount() - 1);
        old->gameObject().SetActive(false);
        // The loop ends because this lowers the child count; Destroy alone would not do so until
        // the end of the frame.
        old->SetParent(nullptr, false);
        Object::Destroy(old->gameObject());
    }
    // Tested after the clearing, so a category without a template leaves an empty bar rather than
    // another category's thumbnails.
    if (!gridElement) {
        Log::Error("decoration \"" + itemName + "\": no thumbnail template");
        return;
    }
    Resources& resources = world().resources();
    for (int i = 1; i <= subItemsCount; ++i) {
        GameObject* thumb = world().Instantiate(*gridElement, grid);
        if (!thumb) return;  // the template is broken: logged by the loader
        thumb->SetActive(true);
        thumb->SetName(std::to_string(i));
        if (Image* image = ImageOf(*thumb)) {
            image->sprite = resources.Load<Sprite>(ThumbPath(i));
            image->SetNativeSize();
        }
        auto* drag = thumb->GetComponent<ThumbnailDrag>();
        if (drag) {
            // Tells the thumbnail which category and sub-item it stands for when it is dragged
            // instead of tapped.
            drag->category = this;
            drag->num = i;
        }
        if (auto* button = thumb->GetComponent<Button>()) {
            // The listener keeps a Ref, not the raw pointer, and i by value, as both are used long
            // after this loop. A thumbnail without a ThumbnailDrag takes every tap.
            const Ref<ThumbnailDrag> dragRef(drag);
            button->onClick.AddListener(IfAlive(this, [i, dragRef](DecorationItem& item) {
                // A press that stopped the gliding bar was not meant for this thumbnail.
                if (const ThumbnailDrag* d = dragRef.Get(); d && !d->TakesTap()) return;
                item.ApplyItem(i);
            }));
        }
    }
    // Needs the thumbnails in place at their native sizes, since it measures one of them; the
    // layout is then rebuilt with the new width.
    SetGridWidth();
    if (auto* row = gridObject.GetComponent<HorizontalLayoutGroup>())
        row->Rebuild();
    else if (auto* column = gridObject.GetComponent<VerticalLayoutGroup>())
        column->Rebuild();
}

// Allows one spacing per thumbnail, one more than the gaps between them: 9 thumbnails 100 wide
// with spacing 9 give 9 * 100 + 9 * 9 = 981. A spacing of zero or less adds nothing. The height is
// kept.
void DecorationItem::SetGridWidth() {
    RectTransform* grid = RectOf(subItemsGrid.Get());
    if (!grid || grid->childCount() == 0) return;
    // The third thumbnail stands for all (a shorter row takes its last).
    const int sample = std::min(2, grid->childCount() - 1);
    const RectTransform* thumb = RectOf(grid->GetChild(sample));
    const float w = thumb ? thumb->size().x : 0;
    const float n = float(subItemsCount);
    const float width = thumbnailsSpace > 0 ? n * w + n * thumbnailsSpace : n * w;
    grid->SetSize({width, grid->size().y});
}

// Common path of a tap and a drop. The number is stored first, so listeners of additionalEvent can
// read the new choice; the event fires even if nothing was placed or undone.
void DecorationItem::ApplyItem(int num) {
    selectedSubItemNum = num;
    const bool undoSounding = num == 1 && (isOptional || canUndo);
    if (SoundPlayer* sfx = Sfx()) sfx->PlaySoundEffect(undoSounding ? undoSound_ : itemSound);
    if (isReplaceable) {
        if (GameObject* picture = respectiveItem.Get()) {
            if (Image* image = ImageOf(*picture))
                image->sprite = world().resources().Load<Sprite>(ImagePath(num));
            // The "none" choice takes the picture off, so nothing of it is carried on.
            picture->SetActive(!(isOptional && num == 1));
        }
    } else if (num == 1 && canUndo) {
        Undo();
    } else {
        PlacePiece(num);
    }
    additionalEvent.Invoke();
}

GameObject* DecorationItem::DropItem(int num, glm::vec2 screen) {
    // Cleared first, so a choice that places nothing returns null and not the piece of an earlier
    // call.
    placed_ = nullptr;
    dropping_ = true;
    dropAt_ = screen;
    ApplyItem(num);
    // Turned off at once, so that pieces placed by later taps are not sent to this drop's spot.
    dropping_ = false;
    return placed_.Get();
}

void DecorationItem::Undo() {
    if (subItemsList_.empty()) return;
    // A copy, because pop_back destroys the list's own entry.
    const Ref<GameObject> last = subItemsList_.back();
    subItemsList_.pop_back();
    // One deleted with the tool bar is gone already: nothing visible changes.
    GameObject* piece = last.Get();
    if (!piece) return;
    // The tool bar acts on the piece that goes: it goes too, rather than stay up over nothing.
    if (PanningTools* tools = panningTools.Get();
        tools && tools->selectedItem.Get() == &piece->transform()) {
        tools->selectedItem = nullptr;
        tools->Show(false);
    }
    Object::Destroy(*piece);
}

void DecorationItem::PlacePiece(int num) {
    GameObject* marker = respectiveItem.Get();
    Transform* parent = marker ? marker->transform().parent() : nullptr;
    if (!marker || !parent || !pieceTemplate) {
        Log::Error("decoration \"" + itemName + "\": no place or template for its pieces");
        return;
    }
    const std::string name = PieceName(num);
    if (!allowMultiple) {
        // Without allowMultiple a new piece replaces its namesake. Dying ones are passed over, as
        // a destroyed object can still be among the children until the frame ends.
        for (Transform* child : parent->children()) {
            GameObject& same = child->gameObject();
            if (same.name() != name || IsDying(same)) continue;
            // Its entry goes too, or a later undo would be spent on a piece that is already gone.
            std::erase_if(subItemsList_,
                          [&same](const Ref<GameObject>& r) { return r.Get() == &same; });
            Object::Destroy(same);
            break;
        }
    }
    GameObject* piece = world().Instantiate(*pieceTemplate, parent);
    if (!piece) return;  // logged by the loader
    Transform& t = piece->transform();
    Transform& from = marker->transform();
    RectTransform* rect = t.AsRect();
    if (const RectTransform* fromRect = from.AsRect(); rect && fromRect) {
        // Anchors and pivot decide what a rect's position means, so they are copied before the
        // position is set below.
        rect->SetAnchors(fromRect->anchorMin(), fromRect->anchorMax());
        rect->SetPivot(fromRect->pivot());
        rect->SetSizeDelta(fromRect->sizeDelta());
    }
    t.SetLocalEulerAngles(from.localEulerAngles());
    t.SetLocalScale(from.localScale());
    piece->SetName(name);
    t.SetPosition(from.position());
    auto* sub = piece->GetComponent<DecorationSubItem>();
    if (dropping_) {
        // Brought by the finger: it goes where the finger is, not to a random spot.
        const glm::vec3 at = world().camera().WorldToScreenPoint(t.position());
        // Only the screen x and y come from the finger; the piece's own depth is kept.
        t.SetPosition(world().camera().ScreenToWorldPoint({dropAt_, at.z}));
        // DecorationSubItem::Start reads this flag and would otherwise move the piece away from
        // the finger.
        if (sub) sub->startAtRandom = false;
    }
    piece->SetActive(true);
    if (Image* image = ImageOf(*piece)) {
        image->sprite = world().resources().Load<Sprite>(ImagePath(num));
        image->SetNativeSize();
    }
    // A copy of the piece carries its category's tool bar.
    if (sub && !sub->panningTools) sub->panningTools = panningTools;
    subItemsList_.emplace_back(piece);
    placed_ = piece;
    if (PanningTools* tools = panningTools.Get()) {
        // The new piece becomes the selection before the bar shows, so the tools act on it; Undo
        // compares against this same transform.
        tools->selectedItem = &t;
        tools->Show(true);
    }
}

// Clicks are ignored while the moving flag is set; the end of the slide in HideSubItems clears it.
void DecorationItem::ItemClicked() {
    if (isSideBarMoving_) return;
    const RectTransform* bar = subItemsBar ? subItemsBar->rectTransform() : nullptr;
    if (bar && bar->anchoredPosition().x >= 0) {
        isShowingSubItems_ = true;
        ShowSubItems();
        isSideBarMoving_ = true;
        return;
    }
    // Worked out before the flag is cleared below. The grid's object name is compared with the
    // code as text: code 4 matches a grid named "4", and then the bar is only hidden.
    const bool sameShown = isShowingSubItems_ && subItemsGrid &&
                           subItemsGrid->gameObject().name() == std::to_string(itemCode);
    isShowingSubItems_ = false;
    HideSubItems();
    // The refill waits 0.5 s and the slide takes 0.4 s, so the old thumbnails are not swapped
    // while the bar is still sliding.
    if (!sameShown) Invoke("ShowSubItems", kShowAgainDelay);
    isSideBarMoving_ = true;
}

// Only slides the bar: the thumbnails stay in the grid until the next ShowSubItems, and
// isShowingSubItems_ is left to the caller.
void DecorationItem::HideSubItems() {
    if (!subItemsBar) return;
    Tween::MoveLocalY(subItemsBar->transform(), kHiddenBarY, kHideTime)
        .SetEase(Ease::InBack)
        .OnComplete(IfAlive(this, [](DecorationItem& item) { item.isSideBarMoving_ = false; }));
}

}  // namespace vz
