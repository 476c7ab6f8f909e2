// The interstitial wrapper.
#include "game/ads/Interstitial.h"

#include "engine/core/Log.h"
#include "game/ads/AdRequests.h"

namespace vz {

// Keeps at most one interstitial, identified by a network id where 0 means none. A request
// destroys the ad held and loads another, and closing an ad triggers the next request, so one is
// normally under way before the next show. The handlers are reached through InFrame, which needs
// the object to be owned by a shared_ptr before the first request.
Interstitial::Interstitial(std::string unitId) : interID(std::move(unitId)) {}

Interstitial::~Interstitial() {
    if (interstitial) AdNetwork::Current().Destroy(interstitial);
}

void Interstitial::RequestInterstitial() {
    AdNetwork& network = AdNetwork::Current();
    if (interstitial) network.Destroy(interstitial);
    interstitial = 0;
    AdEvents events;
    auto self = shared_from_this();
    events.loaded = InFrame(self, &Interstitial::HandleInterstitialLoaded);
    events.failedToLoad = InFrame(self, &Interstitial::HandleInterstitialFailedToLoad);
    events.opened = InFrame(self, &Interstitial::HandleInterstitialOpened);
    events.closed = InFrame(self, &Interstitial::HandleInterstitialClosed);
    events.leftApplication = InFrame(self, &Interstitial::HandleInterstitialLeftApplication);
    interstitial =
        network.Load(AdFormat::Interstitial, interID, StandardAdRequest(), std::move(events));
}

void Interstitial::ShowInterstitial() {
    // Without an earlier request a show does nothing, not even start a load.
    if (!interstitial) return;
    if (IsInterLoaded()) {
        AdNetwork::Current().Show(interstitial);
        return;
    }
    // An ad that is held but not loaded is replaced by a new load. Nothing appears in this call or
    // when that load finishes; the caller has to show again.
    RequestInterstitial();
    Log::Info("Interstitial is not ready yet.");
}

bool Interstitial::IsInterLoaded() const {
    return interstitial && AdNetwork::Current().IsLoaded(interstitial);
}

void Interstitial::HandleInterstitialLoaded() {
    Log::Info("HandleInterstitialLoaded event received.");
}

void Interstitial::HandleInterstitialFailedToLoad(const AdError& error) {
    // A failure starts no new load. The id stays set, so the next show gets past its first test
    // and requests again.
    Log::Info("HandleInterstitialFailedToLoad event received with message: " + error.message);
}

void Interstitial::HandleInterstitialOpened() {
    Log::Info("HandleInterstitialOpened event received");
}

void Interstitial::HandleInterstitialClosed() {
    Log::Info("HandleInterstitialClosed event received");
    RequestInterstitial();
}

void Interstitial::HandleInterstitialLeftApplication() {
    Log::Info("HandleInterstitialLeftApplication event received");
}

}  // namespace vz
