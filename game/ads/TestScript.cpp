// The ad test panel.
#include "game/ads/TestScript.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/platform/Toasts.h"
#include "game/ads/AdNetworkScript.h"
#include "game/ads/AdsManager.h"

namespace vz {

// Registers the ad test panel's operations by name and passes each one on to the ad layer. Loads,
// banner and interstitial shows and the native ad go through Network() to the network script,
// while rewarded shows, ShowVideAd and DetectCountry go to the manager itself. All of these do
// nothing while adsManager is null, which Start tries to prevent. ToggleFill needs no manager: it
// changes the test network directly.
VZ_REGISTER(TestScript, Component) {
    t.Field("adsManager", &TestScript::adsManager);
    t.Operation("LoadBanner", &TestScript::LoadBanner);
    t.Operation("ShowBanner", &TestScript::ShowBanner);
    t.Operation("HideBanner", &TestScript::HideBanner);
    t.Operation("LoadInterstitial", &TestScript::LoadInterstitial);
    t.Operation("ShowInterstitial", &TestScript::ShowInterstitial);
    t.Operation("LoadRewardedVideo", &TestScript::LoadRewardedVideo);
    t.Operation("ShowRewardedVideo", &TestScript::ShowRewardedVideo);
    t.Operation("LoadRewardedInter", &TestScript::LoadRewardedInter);
    t.Operation("ShowRewardedInter", &TestScript::ShowRewardedInter);
    t.Operation("LoadNativeAd", &TestScript::LoadNativeAd);
    t.Operation("ShowNativeAd", &TestScript::ShowNativeAd);
    t.Operation("DismissNativeAd", &TestScript::DismissNativeAd);
    t.Operation("ShowVideAd", &TestScript::ShowVideAd);
    t.Operation("DetectCountry", &TestScript::DetectCountry);
    t.Operation("ToggleFill", &TestScript::ToggleFill);
}

namespace {
// The manager's own banner and interstitial operations are the game's and show nothing;
// the panel goes to the network script behind them.
AdNetworkScript* Network(const Ref<AdsManager>& manager) {
    // Either step may give null, no manager or no network script, so callers need just one check.
    AdsManager* m = manager.Get();
    return m ? m->network() : nullptr;
}
}  // namespace

void TestScript::Start() {
    // A manager set in the scene wins; the world is searched only when none was set.
    if (!adsManager) adsManager = AdsManager::Find(world());
    if (AdsManager* m = adsManager.Get()) m->RequestBanner();
}

void TestScript::LoadBanner() {
    if (AdNetworkScript* n = Network(adsManager)) n->RequestBanner();
}
void TestScript::ShowBanner() {
    if (AdNetworkScript* n = Network(adsManager)) n->ShowBanner();
}
void TestScript::HideBanner() {
    if (AdNetworkScript* n = Network(adsManager)) n->HideBanner();
}
void TestScript::LoadInterstitial() {
    if (AdNetworkScript* n = Network(adsManager)) n->RequestInterstitial();
}
void TestScript::ShowInterstitial() {
    if (AdNetworkScript* n = Network(adsManager)) n->ShowInterstitial();
}
void TestScript::LoadRewardedVideo() {
    if (AdNetworkScript* n = Network(adsManager)) n->RequestRewardedVideo();
}
void TestScript::ShowRewardedVideo() {
    // Goes through the manager, not the network script, because this call takes the callback that
    // shows the reward toast.
    if (AdsManager* m = adsManager.Get())
        m->ShowRewardedVideoAd(IfAlive(this, &TestScript::Rewarded));
}
void TestScript::LoadRewardedInter() {
    if (AdNetworkScript* n = Network(adsManager)) n->RequestRewardedInter();
}
void TestScript::ShowRewardedInter() {
    if (AdsManager* m = adsManager.Get())
        m->ShowRewardedInterstitial(IfAlive(this, &TestScript::Rewarded));
}
void TestScript::LoadNativeAd() {
    if (AdNetworkScript* n = Network(adsManager)) n->RequestNativeAd();
}
void TestScript::ShowNativeAd() {
    if (AdNetworkScript* n = Network(adsManager)) n->ShowNativeAd();
}
void TestScript::DismissNativeAd() {
    if (AdNetworkScript* n = Network(adsManager)) n->DismissNativeAd();
}
void TestScript::ShowVideAd() {
    if (AdsManager* m = adsManager.Get()) m->ShowVendraAd(&gameObject(), true);
}
void TestScript::DetectCountry() {
    if (AdsManager* m = adsManager.Get()) m->DetectCountry();
}

void TestScript::ToggleFill() {
    // The cast gives null when another network is current, and the toggle then does nothing.
    auto* test = dynamic_cast<TestAdNetwork*>(&AdNetwork::Current());
    if (!test) return;
    TestAdBehaviour behaviour = test->behaviour();
    // Holds the state after the toggle, not before it. With failureCode at -1, fills is false, so
    // the code becomes kNoFill and the toast says "no fill"; from a code of 0 or more it goes back
    // to -1 and the toast says "fill".
    const bool fills = behaviour.failureCode >= 0;
    behaviour.failureCode = fills ? -1 : AdNetwork::kNoFill;
    // The change was made on a local copy, so it has to be handed back to the network.
    test->SetBehaviour(behaviour);
    Toasts::Current().ShowToast(fills ? "Test ads: fill" : "Test ads: no fill");
}

// Shared by the rewarded video and the rewarded interstitial, so the toast does not tell which one
// paid out.
void TestScript::Rewarded() {
    Toasts::Current().ShowToast("Reward earned!");
}

}  // namespace vz
