// One interstitial: loaded with the game's request, shown on demand, loaded again once it
// has closed, and a log line for each of its events.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AdNetwork.h"

namespace vz {

class Interstitial : public std::enable_shared_from_this<Interstitial> {
  public:
    explicit Interstitial(std::string unitId);
    ~Interstitial();

    void RequestInterstitial();
    void ShowInterstitial();
    bool IsInterLoaded() const;

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

  private:
    AdId interstitial = 0;
    std::string interID;
};

}  // namespace vz
