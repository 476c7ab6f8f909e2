// The ad network, as the game sees an ads SDK: a request configuration applied to every later
// request, initialisation, a main-thread executor, and ads of five formats that are loaded,
// asked whether ready, shown, hidden and destroyed, each raising its events where the network
// chooses (off the main thread, as a real SDK does). Whatever an event passes on to game
// objects goes through RunOnMainThread first.
//
// Our players are children: a request that does not carry the child-directed settings is
// refused by the network itself, so a slip in the game can never ask for a personalised ad.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Seam.h"

namespace vz {

enum class AdFormat { Banner, Interstitial, RewardedVideo, RewardedInterstitial, Native };
const char* ToString(AdFormat format);
bool IsRewarded(AdFormat format);

// Applies to every request made after it is set.
struct AdRequestConfiguration {
    std::optional<bool> tagForChildDirectedTreatment;
    std::optional<bool> tagForUnderAgeOfConsent;
    std::vector<std::string> testDeviceIds;
};

// One request, built anew for every load.
struct AdRequest {
    std::map<std::string, std::string> extras;  // network extras ("npa" = "1": non-personalised)
    std::optional<bool> tagForChildDirectedTreatment;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// A picture that the network hands over as pixels: RGBA, rows top-down.
struct AdPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The parts of a native ad, which the game draws itself.
struct NativeAdAssets {
    std::vector<AdPicture> images;
    AdPicture icon;
    AdPicture adChoicesLogo;
    std::string headline;
    std::string body;
    std::string advertiser;
    std::string callToAction;
};

// Each handler may be empty. They run on the network's own thread.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opened;
    std::function<void(const AdError&)> failedToShow;
    std::function<void()> closed;
    std::function<void(const AdReward&)> rewardEarned;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> leftApplication;
};

using AdId = std::uint64_t;  // 0: no ad (a refused request)

class AdNetwork : public Seam<AdNetwork> {
  public:
    // Error codes, as the SDKs number them.
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;

    // The game's own test network (TestAdNetwork.h).
    static AdNetwork& Fallback();

    virtual ~AdNetwork() = default;

    virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
    // `done` runs on the network's thread with a status text once the network is up.
    virtual void Initialize(std::function<void(const std::string& status)> done) = 0;
    // The executor for events: `action` runs in the next frame update.
    virtual void RunOnMainThread(std::function<void()> action);

    // Starts loading; the events report the outcome. Returns 0, raising nothing, when the
    // request is refused.
    virtual AdId Load(AdFormat format, const std::string& unitId, const AdRequest& request,
                      AdEvents events) = 0;
    virtual bool IsLoaded(AdId ad) const = 0;
    // A full-screen ad comes over the game; a banner comes (back) on screen.
    virtual void Show(AdId ad) = 0;
    virtual void Hide(AdId ad) = 0;  // banners
    // Forgets the ad: none of its events is raised after this.
    virtual void Destroy(AdId ad) = 0;

    // Native ads: the parts of a loaded ad, and the views that show them (for impressions).
    virtual std::optional<NativeAdAssets> NativeAssets(AdId ad) const = 0;
    virtual void RegisterNativeViews(AdId ad, const std::vector<std::string>& views) = 0;
};

}  // namespace vz
