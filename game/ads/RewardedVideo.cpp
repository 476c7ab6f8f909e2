// The rewarded video wrapper.
#include "game/ads/RewardedVideo.h"

#include "engine/core/Log.h"
#include "game/ads/AdRequests.h"

namespace vz {

// Keeps one rewarded video requested or ready and routes its events to the handlers here. A show
// hands the current ad to the network and requests the next in the same call, so the shown ad's id
// moves to dropped_ at once. An earned reward requests an ad too, then messages the sender last
// given to ShowVideoAd.
RewardedVideo::RewardedVideo(std::string unitId) : videoID(std::move(unitId)) {}

RewardedVideo::~RewardedVideo() {
    AdNetwork& network = AdNetwork::Current();
    for (AdId ad : dropped_) network.Destroy(ad);
    if (rewardBasedVideo) network.Destroy(rewardBasedVideo);
}

void RewardedVideo::RequestRewardedVideo() {
    // The previous ad is dropped, not destroyed: one on screen still closes and rewards here.
    if (rewardBasedVideo) dropped_.push_back(rewardBasedVideo);
    AdEvents events;
    // Needs the wrapper to be owned by a shared_ptr already, so a request cannot be made from the
    // constructor.
    auto self = shared_from_this();
    events.loaded = InFrame(self, &RewardedVideo::HandleRewardedAdLoaded);
    events.failedToLoad = InFrame(self, &RewardedVideo::HandleRewardedAdFailedToLoad);
    events.opened = InFrame(self, &RewardedVideo::HandleRewardedAdOpening);
    events.failedToShow = InFrame(self, &RewardedVideo::HandleRewardedAdFailedToShow);
    events.rewardEarned = InFrame(self, &RewardedVideo::HandleUserEarnedReward);
    events.closed = InFrame(self, &RewardedVideo::HandleRewardedAdClosed);
    rewardBasedVideo = AdNetwork::Current().Load(AdFormat::RewardedVideo, videoID,
                                                 StandardAdRequest(), std::move(events));
    isRewarded = false;
}

void RewardedVideo::Show() {
    AdNetwork::Current().Show(rewardBasedVideo);
    // Comes after the show because it puts a new id in rewardBasedVideo; the other way round, the
    // show would get an ad that has only just been requested.
    RequestRewardedVideo();
}

void RewardedVideo::ShowRewardedVideo() {
    if (!IsVideoAdLoaded()) {
        Log::Info("Reward based video ad is not ready yet.");
        return;
    }
    isRewarded = false;
    Show();
}

// Stores the sender even when no ad is loaded, and then returns without the log line that
// ShowRewardedVideo writes.
void RewardedVideo::ShowVideoAd(GameObject* sender) {
    callSender = sender;
    hadSender_ = true;
    if (IsVideoAdLoaded()) Show();
}

bool RewardedVideo::IsVideoAdLoaded() const {
    // A non-zero id means only that a load was requested; the network knows whether it has
    // finished.
    return rewardBasedVideo && AdNetwork::Current().IsLoaded(rewardBasedVideo);
}

void RewardedVideo::HandleRewardedAdLoaded() {
    Log::Info("HandleRewardedAdLoaded event received");
}

void RewardedVideo::HandleRewardedAdFailedToLoad(const AdError& error) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void RewardedVideo::HandleRewardedAdOpening() {
    Log::Info("HandleRewardedAdOpening event received");
}

void RewardedVideo::HandleRewardedAdFailedToShow(const AdError& error) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void RewardedVideo::HandleRewardedAdClosed() {
    Log::Info("HandleRewardedAdClosed event received");
}

void RewardedVideo::HandleUserEarnedReward(const AdReward&) {
    if (isRewarded) return;
    isRewarded = true;
    RequestRewardedVideo();
    // The reward's type and amount do not matter here: the caller's callback is the reward.
    if (!hadSender_) return;
    if (GameObject* receiver = callSender.Get()) receiver->SendMessage("CallBackMethod", true);
}

}  // namespace vz
