// Every scene of the build and every dialog it can open, at window shapes from 9:21 to 21:9,
// checked by the rectangles they are drawn in: backgrounds keep their picture's aspect and
// reach every edge, buttons and panels lie wholly in the window, what waits to move in is out
// of it, and no button is covered by another control. Each scene is run twice at each shape:
// opened at it, and opened at a shape of the other orientation and turned to it mid-scene,
// after its late buttons (the next arrow, the open settings menu) have appeared.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiWorld.h"
#include "game/components/Help.h"
#include "game/components/PanningTools.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/MoreGamesScript.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/PrivacyPolicyDialog.h"
#include "game/shell/ScreenShotScript.h"
#include "game/shell/SettingsButton.h"
#include "tests/support/GameTest.h"
#include "tests/support/InView.h"

namespace vz::test {
namespace {

struct ScreenShape {
    const char* name;
    int w, h;
    bool portrait() const { return h > w; }
};
constexpr ScreenShape kScreenShapes[] = {
    {"9:21", 1080, 2520},    {"360x760", 360, 760},   {"540x960", 540, 960},
    {"768x1024", 768, 1024}, {"1600x900", 1600, 900}, {"2560x1080", 2560, 1080},
    {"21:9", 2520, 1080},
};

// What moves in after the scene opens: out of the window in its first frame, at every shape.
// Those also listed as waiting are still out of it once the scene has settled.
struct Entrances {
    const char* scene;
    std::vector<const char*> enter;
    std::vector<const char*> wait;
};
const Entrances kEntrances[] = {
    {"Making Scene", {"Bowl", "Candy Stick"}, {"Candy Stick"}},
    {"Flavor Selection Scene",
     {"Flavor 1", "Flavor 2", "Flavor 3", "Flavor 4", "Flavor 5", "Flavor 6", "Balloon"},
     {}},
    {"Stick Selection Scene", {"Stick 1", "Stick 2", "Stick 3", "Stick 4"}, {}},
    {"Shape Selection Scene", {"Shape 1", "Shape 2", "Shape 3", "Shape 4"}, {}},
};

// Long enough for every scene's opening moves to end, short of the splash's and the loading
// scene's own change of scene.
constexpr double kSettle = 3.0;

std::string Where(const ScreenShape& s) {
    return Cat(s.name, " (", s.w, "x", s.h, ")");
}

// One scene file of the build per row: two names that play one file lay out alike.
std::vector<std::string> ScenesOfTheBuild() {
    std::vector<std::string> out;
    World probe(WorldOptions{});
    std::set<std::string> files;
    for (const std::string& name : probe.buildList()) {
        if (files.insert(probe.SceneFileOf(name)).second) out.push_back(name);
    }
    return out;
}

class EveryScreenTest : public GameTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetShape(const ScreenShape& s) {
        shape = s;
        world->camera().SetScreen({s.w, s.h, 160});
    }
    void Open(const ScreenShape& s) {
        NewWorld();
        SetShape(s);
        ASSERT_TRUE(world->LoadSceneNow(GetParam()));
        Frame();
    }
    PixelRect Drawn(const GameObject& g) const {
        return DrawnRect(*g.rectTransform(), world->camera());
    }
    bool Inside(const PixelRect& p) const {
        return p.min.x >= -1 && p.min.y >= -1 && p.max.x <= float(shape.w) + 1 &&
               p.max.y <= float(shape.h) + 1;
    }
    static std::string Named(const GameObject& g) {
        std::string path = g.name();
        for (const Transform* t = g.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return "\"" + path + "\"";
    }
    static bool Under(const GameObject& g, const GameObject* root) {
        for (const Transform* t = &g.transform(); t; t = t->parent()) {
            if (&t->gameObject() == root) return true;
        }
        return false;
    }
    // The scene's background keeps its picture's aspect, and with its mirrored copies reaches
    // every edge of the window.
    void ExpectBackground(const std::string& state) {
        world->ForEachObject([&](GameObject& g) {
            if (g.name() != "Background" || !g.rectTransform()) return;
            const Image* image = g.GetComponent<Image>();
            const Sprite* sprite = image ? image->activeSprite().get() : nullptr;
            if (!sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return;  // a plain colour
            const PixelRect p = Drawn(g);
            const glm::vec2 drawn = p.max - p.min;
            EXPECT_NEAR(drawn.x / drawn.y, sprite->size.x / sprite->size.y, 0.01f)
                << Named(g) << " is drawn out of its picture's shape, " << state;
            PixelRect all = p;
            for (Transform* child : g.transform().children()) {
                if (!child->gameObject().activeSelf() || !child->AsRect()) continue;
                const PixelRect c = Drawn(child->gameObject());
                all.min = glm::min(all.min, c.min);
                all.max = glm::max(all.max, c.max);
            }
            EXPECT_TRUE(all.min.x <= 0.5f && all.min.y <= 0.5f &&
                        all.max.x >= float(shape.w) - 0.5f && all.max.y >= float(shape.h) - 0.5f)
                << Named(g) << " leaves part of the window bare, " << state;
        });
    }

    // Every button that can be pressed (under `modal` alone when a dialog is up) lies wholly in
    // the window and takes the press at its middle; every panel lies wholly in the window.
    void ExpectControls(const std::string& state, const GameObject* modal = nullptr) {
        EventSystem& events = world->context().Get<UiWorld>().events();
        world->ForEachObject([&](GameObject& g) {
            if (!g.rectTransform()) return;
            if (modal && !Under(g, modal)) return;
            if (g.name() == "Panel" || g.name() == "Photo") {
                EXPECT_TRUE(Inside(Drawn(g))) << Named(g) << " is cut by the window, " << state;
                return;
            }
            const Button* button = g.GetComponent<Button>();
            if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return;
            const PixelRect p = UnmaskedRect(*g.rectTransform(), world->camera());
            if (p.max.x <= p.min.x || p.max.y <= p.min.y) return;  // scrolled out of its list
            EXPECT_TRUE(Inside(p)) << Named(g) << " is cut by the window, " << state;
            const glm::vec2 middle = glm::clamp((p.min + p.max) / 2.0f, glm::vec2(0),
                                                glm::vec2(shape.w - 1, shape.h - 1));
            const GameObject* taker = events.HandlerAt(middle);
            EXPECT_EQ(taker, &g) << Named(g) << " is covered by "
                                 << (taker ? Named(*taker) : std::string("nothing that takes it"))
                                 << ", " << state;
        });
    }

    // A tutorial hand that shows points at what it is about, which lies in the window.
    void ExpectHintsInView(const std::string& state) {
        world->ForEachObject([&](GameObject& g) {
            const Help* help = g.GetComponent<Help>();
            if (!help || !help->isShowingHelp || !g.rectTransform()) return;
            EXPECT_TRUE(Inside(Drawn(g))) << Named(g) << " points outside the window, " << state;
        });
    }

    void ExpectOutOfView(const std::vector<const char*>& names, const std::string& state) {
        for (const char* name : names) {
            GameObject* g = Find(name);
            if (!g) {
                ADD_FAILURE() << "no \"" << name << "\" in " << GetParam();
                continue;
            }
            EXPECT_FALSE(Drawn(*g).InWindow(world->camera().screen()))
                << "\"" << name << "\" shows before it moves in, " << state;
        }
    }

    // Every dialog the scene holds, shown in turn and checked through its opening pop.
    std::vector<GameObject*> Dialogs() const {
        std::vector<GameObject*> out;
        auto add = [&](GameObject* g) {
            if (g && std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
        };
        world->ForEachObject(
            [&](GameObject& g) {
                if (auto* d = g.GetComponent<DialogsScript>()) {
                    for (const auto& ref : {d->mainMenuDialog, d->restartDialog, d->rateDialog,
                                            d->exitDialog, d->watchVideoDialog})
                        add(ref.Get());
                }
                if (g.GetComponent<PrivacyPolicyDialog>()) add(&g);
                if (auto* m = g.GetComponent<MoreGamesScript>()) add(m->moreGamesUI.Get());
                if (auto* s = g.GetComponent<ScreenShotScript>()) add(s->stuff.Get());
            },
            /*activeOnly=*/false);
        return out;
    }
    void ExpectDialogs(const std::string& state) {
        for (GameObject* dialog : Dialogs()) {
            const std::string what = Cat("with ", Named(*dialog), " up, ", state);
            dialog->SetActive(true);
            for (int i = 0; i < 24; ++i) {  // through the pop, every frame
                Frame();
                ExpectControls(what, dialog);
                if (HasFailure()) break;
            }
            dialog->SetActive(false);
            world->time().timeScale = 1;
            Frame();
        }
        ParentalGate* gate = ParentalGate::For(*world);
        ASSERT_NE(gate, nullptr);
        gate->Ask("https://example.invalid/", [] {});
        for (int i = 0; i < 24; ++i) Frame();
        ExpectControls(Cat("with the parental gate up, ", state), gate->gate.Get());
        gate->CancelClicked();
        Frame();
    }

    SettingsButton* settings() const {
        SettingsButton* found = nullptr;
        world->ForEachObject([&](GameObject& g) {
            if (auto* s = g.GetComponent<SettingsButton>()) found = s;
        });
        return found;
    }
    // The late buttons: the next arrow as a finished step shows it, and the decoration's tool
    // bar as a selected piece does.
    void ShowLateButtons() {
        if (SettingsButton* s = settings()) {
            if (!s->nextButton || !s->nextButton->activeSelf())
                s->ShowNextButton(SceneName::kMainMenu, false);
        }
        world->ForEachObject(
            [](GameObject& g) {
                if (auto* tools = g.GetComponent<PanningTools>()) tools->Show(true);
            },
            /*activeOnly=*/false);
    }

    void ExpectAll(const std::string& state) {
        ExpectBackground(state);
        ExpectControls(state);
        ExpectHintsInView(state);
        for (const Entrances& e : kEntrances) {
            if (GetParam() == e.scene) ExpectOutOfView(e.wait, state);
        }
        ExpectMenuOpen(state);
        ExpectDialogs(state);
    }
    void ExpectMenuOpen(const std::string& state) {
        SettingsButton* s = settings();
        if (!s) return;
        s->SettingsClicked();
        Run(0.5);
        ExpectControls(Cat("with the settings menu open, ", state));
        s->SettingsClicked();
        Run(0.5);
    }

    ScreenShape shape{};
};

TEST_P(EveryScreenTest, OpenedAtEachShape) {
    for (const ScreenShape& s : kScreenShapes) {
        SCOPED_TRACE(Where(s));
        Open(s);
        for (const Entrances& e : kEntrances) {
            if (GetParam() == e.scene)
                ExpectOutOfView(e.enter, "in the first frame at " + Where(s));
        }
        Run(kSettle);
        ShowLateButtons();
        Frame();
        ExpectAll("opened at " + Where(s));
        if (HasFailure()) return;  // one shape's faults say enough
    }
}

// The decoration's tool bar, shown beside the candy while a piece is selected, leaves the candy
// clear at every width: a piece on its right side must stay in view and in reach.
class DecorationToolBarTest : public GameTest {};

TEST_F(DecorationToolBarTest, LeavesTheCandyClearAtEveryShape) {
    for (const ScreenShape& s : kScreenShapes) {
        SCOPED_TRACE(Where(s));
        NewWorld();
        world->camera().SetScreen({s.w, s.h, 160});
        ASSERT_TRUE(world->LoadSceneNow("Decoration Scene"));
        Run(1);
        GameObject* bar = nullptr;  // hidden until a piece is selected
        world->ForEachObject(
            [&](GameObject& g) {
                if (g.name() == "Tool Bar") bar = &g;
            },
            /*activeOnly=*/false);
        GameObject* candy = Find("Candy");
        ASSERT_TRUE(bar && candy);
        bar->SetActive(true);
        Frame();
        const PixelRect b = DrawnRect(*bar->rectTransform(), world->camera());
        const PixelRect c = DrawnRect(*candy->rectTransform(), world->camera());
        // The candy's pictures leave a twentieth of their box clear at each side.
        const float drawnTo = c.max.x - (c.max.x - c.min.x) / 20;
        EXPECT_GE(b.min.x, drawnTo)
            << "the tool bar from x " << b.min.x << " covers the candy, which reaches " << drawnTo;
        // Its buttons stay large enough for a child's finger.
        EXPECT_GE((b.max.x - b.min.x) / world->camera().CanvasScale() * 104 / 130, 96);
    }
}

// Turned while what moves in still waits, while it slides, and once the late buttons are up:
// what waits is measured again, what slides ends where the new shape lays it out.
TEST_P(EveryScreenTest, TurnedToEachShapeMidScene) {
    for (const ScreenShape& s : kScreenShapes) {
        const ScreenShape from = s.portrait() ? kScreenShapes[4] : kScreenShapes[2];
        for (const double at : {0.1, 0.8, kSettle / 2}) {
            const std::string state =
                Cat("turned from ", Where(from), " to ", Where(s), " at ", at, " s");
            SCOPED_TRACE(state);
            Open(from);
            Run(at);
            ShowLateButtons();
            Frame();
            SetShape(s);
            Frame();
            Frame();
            if (at < 0.5) {
                for (const Entrances& e : kEntrances) {
                    if (GetParam() == e.scene) ExpectOutOfView(e.enter, state);
                }
            }
            Run(kSettle - at);
            ExpectAll(state);
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Build, EveryScreenTest, ::testing::ValuesIn(ScenesOfTheBuild()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

}  // namespace
}  // namespace vz::test
