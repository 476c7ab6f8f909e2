// One banner at the top of the screen: a new view for each request, shown, hidden and
// destroyed on demand, and a log line for each of its events.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AdNetwork.h"

namespace vz {

class Banner : public std::enable_shared_from_this<Banner> {
  public:
    explicit Banner(std::string unitId);
    ~Banner();

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const { return isBannerLoaded; }
    bool HasView() const { return bannerView != 0; }
    AdId view() const { return bannerView; }

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

  private:
    std::string bannerID;
    AdId bannerView = 0;
    // Set on the loaded event; while true a request keeps the loaded banner.
    bool isBannerLoaded = false;
};

}  // namespace vz
