// The bot's eyes and finger: what it counts as touchable, a tap that lands as a click, and
// mischief that spares what it is told to.
#include "engine/core/Log.h"
#include "engine/ui/Bot.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

class BotTest : public UiTest {
  protected:
    Button* AddButton(const char* name, glm::vec2 position, glm::vec2 size,
                      GameObject* parent = nullptr) {
        Button* b = AddImage(name, position, size, parent)->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicked.push_back(name); });
        return b;
    }
    // Frames as the App runs them: the bot looks and moves, then the world steps.
    void Play(Bot& bot, int frames) {
        for (int i = 0; i < frames; ++i) {
            bot.Update();
            Frame();
        }
    }
    std::vector<std::string> clicked;
};

TEST_F(BotTest, OnlyWhatAPressWouldReachAndStandsStillCanBeTouched) {
    AddButton("Open", {-200, 0}, {120, 120});
    AddButton("Covered", {200, 0}, {120, 120});
    AddImage("Cover", {200, 0}, {300, 300});  // drawn later, so on top
    AddButton("Hidden", {0, 300}, {120, 120})->gameObject().SetActive(false);
    AddButton("Outside", {0, 900}, {120, 120});
    GameObject* panel = Add("Panel", {0, -300}, {400, 200});
    AddButton("Yes", {-100, 0}, {120, 120}, panel);
    Button* sliding = AddButton("Sliding", {0, 150}, {120, 120});
    Bot bot(*world, {}, {});
    Frame();
    const char* const touchable[] = {"Open", "Panel/Yes", "Sliding"};
    const char* const untouchable[] = {"Covered", "Hidden", "Outside", "Panel/No", "Missing"};
    for (int look = 0; look < 3; ++look) {
        bot.Update();
        for (const char* path : touchable) EXPECT_EQ(bot.CanTouch(path), look > 0) << path;
        for (const char* path : untouchable) EXPECT_FALSE(bot.CanTouch(path)) << path;
        Frame();
    }
    for (int frame = 0; frame < 3; ++frame) {
        sliding->gameObject().rectTransform()->SetAnchoredPosition(
            {float(frame + 1) * 150 - 300, 150});  // a slide
        bot.Update();
        EXPECT_FALSE(bot.CanTouch("Sliding")) << frame;
        Frame();
    }
}

TEST_F(BotTest, TheSceneStrategyTapsThroughTheEventSystem) {
    AddButton("Play", {0, 0}, {200, 200});
    Bot bot(*world, {}, {});
    int calls = 0;
    bot.AddStrategy(world->activeScene().name, [&](Bot& b) {
        ++calls;
        if (clicked.empty()) b.Tap("Play");
    });
    Play(bot, 60);  // a look at the scene first, then the tap
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
    EXPECT_TRUE(Log::Contains("Autoplay: tap \"Play\" at (0,0)"));
    Play(bot, 60);
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_GT(calls, 10);  // asked again once the finger is free
}

TEST_F(BotTest, MischiefNeverPressesWhatItAvoids) {
    AddButton("Exit", {0, 0}, {768, 1024});
    BotOptions options;
    options.mischief = true;
    options.mischiefShare = 1;
    options.seed = 5;
    int backs = 0;
    Bot bot(*world, options, [&] { ++backs; });
    bot.Avoid("Exit");
    Play(bot, 600);
    EXPECT_EQ(clicked, std::vector<std::string>{});
    EXPECT_GT(backs, 0);
    AddButton("Other", {0, 0}, {768, 1024});  // over the avoided one: mischief may press it
    Play(bot, 600);
    EXPECT_FALSE(clicked.empty());
    EXPECT_EQ(std::count(clicked.begin(), clicked.end(), "Exit"), 0);
}

}  // namespace
}  // namespace vz::test
