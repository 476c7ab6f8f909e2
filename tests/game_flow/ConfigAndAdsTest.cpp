// The game's settings file, and the ads manager's banner bookkeeping.
#include <filesystem>
#include <fstream>

#include "engine/platform/Analytics.h"
#include "game/ads/AdsManager.h"
#include "game/state/GameConfig.h"
#include "tests/game_flow/FlowTest.h"

namespace vz::test {
namespace {

TEST(GameConfigTest, ShippedSettingsBuildTheStoreAddresses) {
    QuietLog quiet;
    const GameConfig config = GameConfig::Read(VZ_CONTENT_DIR);
    EXPECT_EQ(config.StoreLink(), "market://details?id=com.pellowen.vezevizeror");
    EXPECT_EQ(config.PublisherSearchPage(), "https://play.google.com/store/search?q=pub:Pellowen");
    EXPECT_FALSE(config.likePage.empty());
    EXPECT_FALSE(config.privacyPolicy.empty());
    // The shipped file has to read without a single log line, so a setting that gets reported as
    // broken fails here even if the links still come out right.
    EXPECT_TRUE(Log::Lines().empty());
    GameConfig spaced = config;
    spaced.publisher = "Pellowen & Co.";
    // The name is percent-encoded into the query: each space becomes %20 and the ampersand %26,
    // since a bare ampersand would end the q parameter; the dot stays as it is.
    EXPECT_EQ(spaced.PublisherSearchPage(),
              "https://play.google.com/store/search?q=pub:Pellowen%20%26%20Co.");
}

TEST(GameConfigTest, BrokenFilesAreLoggedAndLeaveTheTextsEmpty) {
    struct Case {
        const char* text;  // null: no file at all
        const char* logged;
    };
    const auto dir = std::filesystem::temp_directory_path() / "vz_game_config_test";
    // In order: no file, an object cut off before its closing brace, valid JSON with an array at
    // the root, and a number where a text belongs.
    for (const Case& c :
         {Case{nullptr, "Config/Game.json"}, Case{"{\"packageId\": 5", "Config/Game.json"},
          Case{"[1, 2]", "expected an object"},
          Case{"{\"packageId\": 5, \"storeHost\": \"h\"}", "\"packageId\" should be a text"}}) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        QuietLog quiet;
        // Emptying the directory keeps the previous case's file from being read; Config is made
        // again because the stream below cannot create directories.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Config");
        // The stream is a temporary, so the text is flushed and the file closed before Read opens
        // it.
        if (c.text) std::ofstream(dir / "Config/Game.json") << c.text;
        const GameConfig config = GameConfig::Read(dir.string());
        // In the last case the number 5 must not turn into the text "5".
        EXPECT_TRUE(config.packageId.empty());
        EXPECT_TRUE(Log::Contains(c.logged));
    }
    std::filesystem::remove_all(dir);
}

TEST(AdsManagerTest, ABannerFailureCountsOnce) {
    QuietLog quiet;
    World world;
    auto* ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    ads->BannerLoaded();
    ads->OnBannerFailed();
    EXPECT_TRUE(ads->isBannerFailed());
    EXPECT_FALSE(ads->isBannerLoaded());
    // With one failure already counted, the next must leave the loaded flag set by this call;
    // DestroyBanner is what clears it.
    ads->BannerLoaded();
    ads->OnBannerFailed();  // changes nothing now
    EXPECT_TRUE(ads->isBannerLoaded());
    ads->DestroyBanner();
    EXPECT_FALSE(ads->isBannerLoaded());
    // Waits while the world and the quiet log still exist; both are destroyed when the test
    // returns.
    Analytics::Current().WaitForChecks();
}

}  // namespace
}  // namespace vz::test
