// Toasts drawn by the game, the clipboard, and the call into the Android plug-in.
#include "engine/platform/Clipboard.h"
#include "engine/platform/PluginBridge.h"
#include "engine/ui/Text.h"
#include "game/shell/MyLibCaller.h"
#include "game/shell/ShowToast.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {
namespace {

// Plays the game's toast frame by frame and compares what is on screen with what was asked of it.
// SetUp builds the scene before looking the toast up, and its assertion ends a test that would
// otherwise use a null pointer. The clipboard and plug-in tests swap in recording fakes through
// static Install calls, so they finish by installing null.
class ToastTest : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        BuildPlay();
        toast = Get<ShowToast>("Toast");
        ASSERT_NE(toast, nullptr);
    }
    // What the toast shows on screen now, or "" when it is hidden.
    std::string Shown() const {
        GameObject* panel = toast->panel.Get();
        return panel && panel->activeInHierarchy() ? toast->label->text : "";
    }
    ShowToast* toast = nullptr;
};

TEST_F(ToastTest, TwoToastsAskedInOneFrameShowOneAfterTheOtherForTheShortLength) {
    toast->Show("Error! Internet not Connected");
    toast->Show("Snapshot saved to gallery!");
    std::vector<std::pair<double, std::string>> changes;
    std::string last;
    const double start = Now();
    // At 60 frames a second this is six seconds, which must outlast both toasts for the final
    // hiding to be seen.
    for (int i = 0; i < 6 * 60; ++i) {
        Frame();
        // Assigning last inside the call records each change once; two toasts with equal text
        // would merge into one entry.
        if (Shown() != last) changes.emplace_back(Now() - start, last = Shown());
    }
    // A blank frame between the toasts would make this four.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].second, "Error! Internet not Connected");
    EXPECT_EQ(changes[1].second, "Snapshot saved to gallery!");
    EXPECT_EQ(changes[2].second, "");
    // Changes are sampled once a frame, so a length can be off by one frame.
    EXPECT_NEAR(changes[1].first - changes[0].first, Toasts::kShort, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(changes[2].first - changes[1].first, Toasts::kShort, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(Log::Contains("Toast (ShowToast): Running on UI thread"));
}

TEST_F(ToastTest, ItShowsWhileTheGameIsFrozen) {
    // With scaled time stopped, the toast can only expire by unscaled time.
    world->time().timeScale = 0;
    toast->Show("hello");
    Frame();
    EXPECT_EQ(Shown(), "hello");
    Run(2.1);
    EXPECT_EQ(Shown(), "");
}

TEST_F(ToastTest, CopyingPutsAPlainTextClipOnTheClipboardAndSaysSo) {
    auto clipboard = std::make_shared<MemoryClipboard>();
    Clipboard::Install(clipboard);
    auto* field = world->CreateObject("Field", nullptr, true)->AddComponent<Text>();
    field->text = "abc";
    toast->CopyToClipboard(field);
    Frame();
    EXPECT_EQ(clipboard->GetText(), "abc");
    EXPECT_EQ(clipboard->label(), "vuvuzAvu");
    EXPECT_EQ(Shown(), "Copied to clipboard: abc");
    // EXPECT failures don't return, so this reset is still reached.
    Clipboard::Install(nullptr);
}

class RecordingBridge : public PluginBridge {
  public:
    bool Call(const std::string& className, const std::string& method) override {
        calls.push_back(className + "." + method);
        return true;
    }
    std::vector<std::string> calls;
};

TEST_F(ToastTest, ThePluginIsCalledOnceThroughTheBridge) {
    world->CreateObject("Lib")->AddComponent<MyLibCaller>();
    Frame();
    EXPECT_TRUE(Log::Contains("plug-in: no Android plug-in on this platform"));
    EXPECT_TRUE(Log::Contains(".InitDagger not called"));

    auto bridge = std::make_shared<RecordingBridge>();
    PluginBridge::Install(bridge);
    world->CreateObject("Lib")->AddComponent<MyLibCaller>();
    // Running on for a second would expose a call repeated every frame.
    Run(1);
    EXPECT_EQ(bridge->calls,
              std::vector<std::string>{"com.pellowen.vezevizeror.DaggerPlugin.InitDagger"});
    PluginBridge::Install(nullptr);
}

}  // namespace
}  // namespace vz::test
