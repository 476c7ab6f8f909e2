// The rewarded interstitial wrapper.
#include "game/ads/RewardedInter.h"

#include "engine/core/Log.h"
#include "game/ads/AdRequests.h"

namespace vz {

RewardedInter::RewardedInter(std::string unitId) : rewardedInterID(std::move(unitId)) {}

RewardedInter::~RewardedInter() {
    AdNetwork& network = AdNetwork::Current();
    for (AdId ad : dropped_) network.Destroy(ad);
    for (AdId ad : {rewardedInter, loading_}) {
        if (ad) network.Destroy(ad);
    }
}

void RewardedInter::RequestRewardedInter() {
    // Forgotten, not destroyed: the one just shown may still be closing.
    if (rewardedInter) dropped_.push_back(rewardedInter);
    rewardedInter = 0;
    if (loading_) dropped_.push_back(loading_);
    AdEvents events;
    auto self = shared_from_this();
    events.loaded = InFrame(self, &RewardedInter::OnLoaded);
    events.failedToLoad = InFrame(self, &RewardedInter::OnFailed);
    events.failedToShow = InFrame(self, &RewardedInter::HandleAdFailedToPresent);
    events.opened = InFrame(self, &RewardedInter::HandleAdDidPresent);
    events.closed = InFrame(self, &RewardedInter::HandleAdDidDismiss);
    events.impression = InFrame(self, &RewardedInter::HandlePaidEvent);
    events.rewardEarned = InFrame(self, &RewardedInter::HandleRewardEarned);
    loading_ = AdNetwork::Current().Load(AdFormat::RewardedInterstitial, rewardedInterID,
                                         StandardAdRequest(), std::move(events));
    isRewarded = false;
}

void RewardedInter::OnLoaded() {
    HandleLoadResult(std::nullopt);
}

void RewardedInter::OnFailed(const AdError& error) {
    HandleLoadResult(error);
}

void RewardedInter::HandleLoadResult(const std::optional<AdError>& error) {
    // A failed load is silent: nothing is held, and nothing asks again until a reward.
    if (error) {
        loading_ = 0;
        return;
    }
    rewardedInter = loading_;
    loading_ = 0;
}

void RewardedInter::ShowRewardedInter(GameObject* sender) {
    callSender = sender;
    if (!rewardedInter) {
        Log::Info("Rewarded inter ad is not ready yet.");
        return;
    }
    // The same ad may be shown again when it was dismissed without a reward; the network
    // then reports that it cannot present it.
    AdNetwork::Current().Show(rewardedInter);
}

void RewardedInter::HandleRewardEarned(const AdReward&) {
    isRewarded = true;
    RequestRewardedInter();
    if (GameObject* receiver = callSender.Get()) receiver->SendMessage("CallBackMethod", true);
}

void RewardedInter::HandleAdFailedToPresent(const AdError&) {
    Log::Info("Rewarded interstitial ad has failed to present.");
}

void RewardedInter::HandleAdDidPresent() {
    Log::Info("Rewarded interstitial ad has presented.");
}

void RewardedInter::HandleAdDidDismiss() {
    Log::Info("Rewarded interstitial ad has dismissed presentation.");
}

void RewardedInter::HandlePaidEvent() {
    Log::Info("Rewarded interstitial ad has received a paid event.");
}

}  // namespace vz
