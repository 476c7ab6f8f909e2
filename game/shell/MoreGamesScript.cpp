// The more-games button and its panel.
#include "game/shell/MoreGamesScript.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/shell/LinkOut.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/Sfx.h"
#include "game/state/GameConfig.h"

namespace vz {

VZ_REGISTER(MoreGamesScript, Component) {
    t.Field("moreGamesUI", &MoreGamesScript::moreGamesUI);
    t.Field("scroll", &MoreGamesScript::scroll);
    t.Field("moregamesImage", &MoreGamesScript::moregamesImage);
    t.Field("icons", &MoreGamesScript::icons);
    t.Field("scrollRectPos", &MoreGamesScript::scrollRectPos);
    t.Operation("MoreGamesClicked", &MoreGamesScript::MoreGamesClicked);
    t.Operation("GameClicked", &MoreGamesScript::GameClicked);
    t.Operation("CloseClicked", &MoreGamesScript::CloseClicked);
    t.Operation("ChangeButtonIcon", &MoreGamesScript::ChangeButtonIcon);
}

void MoreGamesScript::Start() {
    sfx_ = Sfx::Find(world());
    if (moreGamesUI) restY_ = moreGamesUI->transform().localPosition().y;
    if (icons.empty())
        Log::Warning(Cat("MoreGamesScript on \"", gameObject().name(), "\": no icons"));
    InvokeRepeating("ChangeButtonIcon", 0, kIconPeriod);
}

// The first call, at once, shows the second icon; the first comes round after the last.
void MoreGamesScript::ChangeButtonIcon() {
    if (icons.empty()) return;
    iconSprNum_ = iconSprNum_ < int(icons.size()) - 1 ? iconSprNum_ + 1 : 0;
    if (Image* image = moregamesImage.Get()) image->sprite = icons[size_t(iconSprNum_)];
}

void MoreGamesScript::ClickSound() {
    if (Sfx* sfx = sfx_.Get()) sfx->PlayButtonSound();
}

void MoreGamesScript::OpenLink(const std::string& url) {
    LinkOut(world(), url);
    // The gate holds game time still, which would freeze a slide of the panel half way, its
    // edge peeking out under the gate and still there when the gate closes: the panel goes
    // where it was going at once instead.
    if (ParentalGate::Up(world())) EndSlide();
}

MoreGamesScript* MoreGamesScript::OpenPanel(World& world) {
    MoreGamesScript* open = nullptr;
    world.ForEachObject([&open](GameObject& object) {
        auto* button = open ? nullptr : object.GetComponent<MoreGamesScript>();
        if (button && !button->closing_ && button->moreGamesUI &&
            button->moreGamesUI->activeInHierarchy())
            open = button;
    });
    return open;
}

void MoreGamesScript::MoreGamesClicked() {
    ClickSound();
    SlideIn();
    OpenLink(GameConfig::For(world()).PublisherSearchPage());
}

// The panel comes up from below, where a close leaves it; a press while it slides away brings
// it back up; one already up stays where it is.
void MoreGamesScript::SlideIn() {
    GameObject* panel = moreGamesUI.Get();
    if (!panel) return;
    Transform& t = panel->transform();
    if (!panel->activeSelf()) {
        glm::vec3 p = t.localPosition();
        p.y = kHiddenY;
        t.SetLocalPosition(p);
        panel->SetActive(true);
    }
    closing_ = false;
    if (t.localPosition().y == restY_) return;
    Tween::KillTarget(t);  // a close under way would hide it at its end
    Tween::MoveLocalY(t, restY_, kSlideTime).SetEase(Ease::OutExpo);
}

void MoreGamesScript::EndSlide() {
    GameObject* panel = moreGamesUI.Get();
    if (!panel || !panel->activeSelf()) return;
    Tween::KillTarget(panel->transform());
    glm::vec3 p = panel->transform().localPosition();
    p.y = closing_ ? kHiddenY : restY_;
    panel->transform().SetLocalPosition(p);
    if (closing_) Closed();
}

void MoreGamesScript::Closed() {
    if (GameObject* ui = moreGamesUI.Get()) ui->SetActive(false);
    if (RectTransform* list = scroll.Get()) list->SetAnchoredPosition(scrollRectPos);
}

void MoreGamesScript::GameClicked(const std::string& link) {
    ClickSound();
    OpenLink(link);
}

void MoreGamesScript::CloseClicked() {
    ClickSound();
    GameObject* panel = moreGamesUI.Get();
    if (!panel) return;
    closing_ = true;
    Tween::KillTarget(panel->transform());
    Tween::MoveLocalY(panel->transform(), kHiddenY, kSlideTime)
        .SetEase(Ease::OutExpo)
        .OnComplete(IfAlive(this, [](MoreGamesScript& s) { s.Closed(); }));
}

}  // namespace vz
