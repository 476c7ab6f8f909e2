// One rewarded video: loaded with the game's request, shown on demand and loaded again at once,
// and an earned reward reported to the receiver as the message "CallBackMethod" (true).
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/AdNetwork.h"

namespace vz {

class RewardedVideo : public std::enable_shared_from_this<RewardedVideo> {
  public:
    explicit RewardedVideo(std::string unitId);
    ~RewardedVideo();

    void RequestRewardedVideo();
    void ShowRewardedVideo();
    void ShowVideoAd(GameObject* sender);
    bool IsVideoAdLoaded() const;

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const AdError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const AdReward& reward);

  private:
    void Show();

    std::string videoID;
    AdId rewardBasedVideo = 0;
    // Ads shown and dropped, whose events still come here; destroyed with the wrapper.
    std::vector<AdId> dropped_;
    bool isRewarded = false;
    Ref<GameObject> callSender;
    bool hadSender_ = false;
};

}  // namespace vz
