// One rewarded interstitial: loaded with the game's request, shown on demand with an earned-
// reward callback, and loaded again only once a reward has been earned.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/AdNetwork.h"

namespace vz {

class RewardedInter : public std::enable_shared_from_this<RewardedInter> {
  public:
    explicit RewardedInter(std::string unitId);
    ~RewardedInter();

    void RequestRewardedInter();
    void ShowRewardedInter(GameObject* sender);
    bool IsAdLoaded() const { return rewardedInter != 0; }

  private:
    void HandleLoadResult(const std::optional<AdError>& error);
    void OnLoaded();
    void OnFailed(const AdError& error);
    void HandleRewardEarned(const AdReward& reward);
    void HandleAdFailedToPresent(const AdError& error);
    void HandleAdDidPresent();
    void HandleAdDidDismiss();
    void HandlePaidEvent();

    std::string rewardedInterID;
    AdId rewardedInter = 0;  // held once loaded
    AdId loading_ = 0;       // asked for, not yet loaded
    std::vector<AdId> dropped_;
    bool isRewarded = false;
    Ref<GameObject> callSender;
};

}  // namespace vz
