// Headless worlds for the decoration tests: the decoration scene of the game's content loaded
// now (with the loading scene after it in the build), its categories and tool bar at hand.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/components/DecorationItem.h"
#include "game/components/PanningTools.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {

class DecorationFixture : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        LoadDecoration();
    }
    void LoadDecoration() {
        world->SetBuildList({"Decoration Scene", "LoadingScene", "MainMenuScene"});
        ASSERT_TRUE(world->LoadSceneNow("Decoration Scene"));
        Frame();
        Run(0.6);  // the black cover fades out and stops taking the finger
    }
    DecorationItem* Category(const char* name) const { return Get<DecorationItem>(name); }
    PanningTools* Tools() const { return Category("Stickers")->panningTools.Get(); }
    // The candy's root, where placed pieces go.
    Transform& Candy() const { return Find("Cotton Candy")->transform(); }
    // The names of the candy's children after the first four (its own parts), in order.
    std::vector<std::string> Pieces() const {
        std::vector<std::string> out;
        const Transform& candy = Find("Cotton Candy")->transform();
        for (int i = 4; i < candy.childCount(); ++i)
            out.push_back(candy.GetChild(i)->gameObject().name());
        return out;
    }
    // Applies a sub-item as its thumbnail's click does, and runs the frame that follows.
    GameObject* Apply(DecorationItem* category, int num) {
        category->ApplyItem(num);
        GameObject* placed = Tools()->selectedItem ? &Tools()->selectedItem->gameObject() : nullptr;
        Frame();
        return placed;
    }
    std::string Picture(const char* name) const {
        const Image* image = Get<Image>(name);
        return image && image->sprite ? image->sprite->path : "";
    }
};

}  // namespace vz::test
