// The banner wrapper.
#include "game/ads/Banner.h"

#include "engine/core/Log.h"
#include "game/ads/AdRequests.h"

namespace vz {

Banner::Banner(std::string unitId) : bannerID(std::move(unitId)) {}

// The game goes with its world; its view must not stay on screen after it.
Banner::~Banner() {
    if (bannerView) AdNetwork::Current().Destroy(bannerView);
}

void Banner::RequestBanner() {
    if (isBannerLoaded) return;
    // An earlier view is replaced as it stands: the network keeps it until it is destroyed.
    AdEvents events;
    auto self = shared_from_this();
    events.loaded = InFrame(self, &Banner::HandleAdLoaded);
    events.failedToLoad = InFrame(self, &Banner::HandleAdFailedToLoad);
    events.opened = InFrame(self, &Banner::HandleAdOpened);
    events.closed = InFrame(self, &Banner::HandleAdClosed);
    events.leftApplication = InFrame(self, &Banner::HandleAdLeftApplication);
    bannerView = AdNetwork::Current().Load(AdFormat::Banner, bannerID, StandardAdRequest(),
                                           std::move(events));
}

void Banner::ShowBanner() {
    if (bannerView) AdNetwork::Current().Show(bannerView);
}

void Banner::HideBanner() {
    if (bannerView) AdNetwork::Current().Hide(bannerView);
}

void Banner::DestroyBanner() {
    if (!bannerView) return;
    isBannerLoaded = false;
    AdNetwork::Current().Destroy(bannerView);
    bannerView = 0;  // a show or hide after this reaches nothing
}

void Banner::HandleAdLoaded() {
    isBannerLoaded = true;
    Log::Info("HandleAdLoaded event received.");
}

void Banner::HandleAdFailedToLoad(const AdError& error) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + error.message);
}

void Banner::HandleAdOpened() {
    Log::Info("HandleAdOpened event received");
}

void Banner::HandleAdClosed() {
    Log::Info("HandleAdClosed event received");
}

void Banner::HandleAdLeftApplication() {
    Log::Info("HandleAdLeftApplication event received");
}

}  // namespace vz
