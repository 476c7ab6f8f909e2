// The native ad loader.
#include "game/ads/NativeAdScript.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ads/AdRequests.h"
#include "game/ads/NativeAdPanel.h"

namespace vz {

// Loads native ads and hands each loaded one to a panel in the scene. Init must supply the unit id
// before the first load. The ad being fetched is kept in loading_ and moves to adNative once its
// loaded event reaches the main thread; ShowAd then uses it up, or asks for a load if there is
// none.
VZ_REGISTER(NativeAdScript, Component) {
    t.Operation("LoadAd", &NativeAdScript::LoadAd);
    t.Operation("ShowAd", &NativeAdScript::ShowAd);
    t.Operation("DismissAd", &NativeAdScript::DismissAd);
}

void NativeAdScript::Init(std::string id) {
    idNative = std::move(id);
}

void NativeAdScript::LoadAd() {
    RequestNativeAd();
}

void NativeAdScript::RequestNativeAd() {
    // Only the loaded event is listened to: a failed load is silent, and the next show or
    // dismiss asks again.
    AdEvents events;
    events.loaded = [self = Ref<NativeAdScript>(this)] {
        AdNetwork::Current().RunOnMainThread([self] {
            if (NativeAdScript* script = self.Get()) script->HandleNativeAdLoaded(script->loading_);
        });
    };
    AdNetwork& network = AdNetwork::Current();
    // A load still pending is given up for the new one, but the ad already accepted into adNative
    // may be on screen and is spared.
    if (loading_ && loading_ != adNative) network.Destroy(loading_);
    loading_ = network.Load(AdFormat::Native, idNative, StandardAdRequest(), std::move(events));
}

void NativeAdScript::HandleNativeAdLoaded(AdId ad) {
    // The event carries no id, so a late one from a replaced load arrives with the newer id; it is
    // turned away while that ad is still loading.
    if (!ad || !AdNetwork::Current().IsLoaded(ad)) return;
    isAdLoaded = true;
    adNative = ad;
}

void NativeAdScript::ShowAd() {
    NativeAdPanel* panel = nullptr;
    world().ForEachObject([&panel](GameObject& object) {
        // The first object visited that has a panel wins; later ones are ignored.
        if (!panel) panel = object.GetComponent<NativeAdPanel>();
    });
    nativeAdPanel = panel;
    if (!isAdLoaded) {
        if (panel) panel->gameObject().SetActive(false);
        RequestNativeAd();
        return;
    }
    // Each loaded ad is handed over once, so a second show without a new load takes the branch
    // above.
    isAdLoaded = false;
    if (panel) panel->SetupAd(adNative);
    canShow = true;
}

void NativeAdScript::DismissAd() {
    isAdLoaded = false;
    // This is the panel the last ShowAd found; before any show there is none to hide.
    if (NativeAdPanel* panel = nativeAdPanel.Get()) panel->gameObject().SetActive(false);
    if (adNative) AdNetwork::Current().Destroy(adNative);
    adNative = 0;
    RequestNativeAd();
}

void NativeAdScript::OnDestroy() {
    for (AdId ad : {adNative, loading_}) {
        if (ad) AdNetwork::Current().Destroy(ad);
    }
}

}  // namespace vz
