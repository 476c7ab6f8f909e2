// The test network's ads on screen.
#include "game/ads/TestAdScreen.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/ui/Text.h"

namespace vz {

// Polls the test network in each Update and mirrors it in the scene's panels, remembering only the
// full-screen ad's id and when it was first seen. Those two drive the countdown, and the buttons
// hand the same id back to the network. A click changes no panel itself; the next Update shows
// whatever the network then reports. With another network in use, both panels are hidden.
VZ_REGISTER(TestAdScreen, Component) {
    t.Field("bannerPanel", &TestAdScreen::bannerPanel);
    t.Field("bannerLabel", &TestAdScreen::bannerLabel);
    t.Field("fullScreenPanel", &TestAdScreen::fullScreenPanel);
    t.Field("formatLabel", &TestAdScreen::formatLabel);
    t.Field("countdownLabel", &TestAdScreen::countdownLabel);
    t.Field("closeButton", &TestAdScreen::closeButton);
    t.Field("closeAfter", &TestAdScreen::closeAfter);
    t.Operation("CloseClicked", &TestAdScreen::CloseClicked);
    t.Operation("AdClicked", &TestAdScreen::AdClicked);
}

namespace {
TestAdNetwork* TestNetwork() {
    // The pointer form of the cast gives null for another network instead of throwing, and the
    // callers test for it.
    return dynamic_cast<TestAdNetwork*>(&AdNetwork::Current());
}

void Show(const Ref<GameObject>& object, bool on) {
    // Runs on every update, so the object is touched only when its state really changes.
    if (GameObject* g = object.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

void Say(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get(); t && t->text != text) t->text = text;
}
}  // namespace

void TestAdScreen::Update() {
    TestAdNetwork* network = TestNetwork();
    const auto banner = network ? network->VisibleBanner() : std::nullopt;
    Show(bannerPanel, banner.has_value());
    if (banner) Say(bannerLabel, "Test Ad: banner");

    const auto full = network ? network->FullScreen() : std::nullopt;
    Show(fullScreenPanel, full.has_value());
    if (!full) {
        // Zero turns both buttons off and makes the next ad start a fresh countdown.
        shownAd_ = 0;
        return;
    }
    // The countdown runs on unscaled time: a frozen game must not keep the ad up for ever.
    const double now = world().time().unscaledTime;
    // Also restarts the clock when one ad follows another with no gap between them.
    if (full->ad != shownAd_) {
        shownAd_ = full->ad;
        shownAt_ = now;
    }
    const std::string format = ToString(full->format);
    Say(formatLabel, "Test Ad\n" + format);
    // With closeAfter at 3 and 0.4 seconds gone, left is 2.6 and the label rounds up to 3. At 3
    // seconds left is 0, so the count goes in the same update that brings the close button.
    const double left = closeAfter - (now - shownAt_);
    Show(closeButton, left <= 0);
    Say(countdownLabel,
        left > 0
            ? Cat("Close in ", int(std::ceil(left)))
            : (IsRewarded(full->format) ? std::string("Close it for the reward") : std::string()));
}

void TestAdScreen::CloseClicked() {
    if (TestAdNetwork* network = TestNetwork(); network && shownAd_) network->Close(shownAd_);
}

void TestAdScreen::AdClicked() {
    if (TestAdNetwork* network = TestNetwork(); network && shownAd_) network->Click(shownAd_);
}

}  // namespace vz
