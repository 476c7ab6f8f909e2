// What every ad of the game is asked for with, and how the network's events reach the game.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/AdNetwork.h"

namespace vz {

// A new request for each load: non-personalised ("npa" = "1") and tagged child-directed.
inline AdRequest StandardAdRequest() {
    AdRequest request;
    request.extras["npa"] = "1";
    request.tagForChildDirectedTreatment = true;
    return request;
}

// The network raises events on a thread of its own; game state changes only in the frame
// update. The handler gets there through the network's main-thread executor, and is skipped
// when its wrapper has gone in the meantime.
template <class T, class... Args>
std::function<void(const Args&...)> InFrame(const std::shared_ptr<T>& owner,
                                            void (T::*member)(const Args&...)) {
    std::weak_ptr<T> weak = owner;
    return [weak, member](const Args&... args) {
        AdNetwork::Current().RunOnMainThread([weak, member, args...] {
            if (auto self = weak.lock()) ((*self).*member)(args...);
        });
    };
}

}  // namespace vz
