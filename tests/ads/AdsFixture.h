// A headless world with the run's ads manager made from its template, over a test ad network
// of the test's own whose loads answer within milliseconds. Settle() lets the network raise
// what is due and runs the frame that takes it in.
#pragma once

#include <optional>

#include "engine/platform/Analytics.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/TestAdNetwork.h"
#include "game/ads/AdNetworkScript.h"
#include "game/ads/AdsManager.h"
#include "game/state/Names.h"
#include "tests/support/GameTest.h"

namespace vz::test {

class AdsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        installed.emplace(network);
        Fresh();
    }
    void TearDown() override {
        world.reset();  // the wrappers give their ads back first
        network.WaitForIdle();
        MainThread::Shared().Drain();
        Analytics::Current().WaitForChecks();
        installed.reset();
        GameTest::TearDown();
    }

    // A new run with a new manager, over a network that has forgotten everything.
    void Fresh(TestAdBehaviour behaviour = {0.002, -1}) {
        if (world) world.reset();
        network.Reset();
        network.SetBehaviour(behaviour);
        MainThread::Shared().Drain();
        NewWorld();
        MainThread::AttachTo(*world);
        GameObject* object = world->Instantiate(TemplatePath::kAdsManager);
        object->SetName(ObjectName::kAdsManager);
        object->DontDestroyOnLoad();
        Frame();  // starts the network script
        ads = object->GetComponent<AdsManager>();
        adScript = object->GetComponent<AdNetworkScript>();
    }

    void Settle() {
        network.WaitForIdle();
        Frame();
        network.WaitForIdle();  // what the frame asked for (a new load, say)
        Frame();
    }

    // The full-screen ad's close button.
    void CloseAd() {
        auto shown = network.FullScreen();
        ASSERT_TRUE(shown) << "no full-screen ad is up";
        network.Close(shown->ad);
    }

    TestAdNetwork network;
    std::optional<AdNetwork::Scoped> installed;
    AdsManager* ads = nullptr;
    AdNetworkScript* adScript = nullptr;
};

}  // namespace vz::test
