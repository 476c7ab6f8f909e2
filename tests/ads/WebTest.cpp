// The country lookup and the watch-video dialog's connectivity check over real HTTP, against
// a server of the test's own on the loopback address: full, partial and odd replies, bodies
// that are not JSON, error statuses, a refused connection and a server that never answers.
#include <chrono>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/ShowToast.h"
#include "game/state/GameConfig.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/TinyHttpServer.h"

namespace vz::test {
namespace {

// Drives the country lookup and the watch-video dialog against a local server while stepping world
// frames, since a reply comes in real time but its effect shows up in the world. RunUntil waits by
// the wall clock for a visible sign, such as a log line, a started check or an open dialog; Run
// then adds a little time to catch anything that follows too late. Table cases each begin with
// Fresh, so no world state passes from one reply to the next. The derived fixture adds the dialog,
// its script and the toast object.
class AdsWebTest : public AdsTest {
  protected:
    // Frames until `done` holds or `seconds` of real time have passed; false on the time-out.
    template <class F>
    bool RunUntil(F done, double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the first frame and before the clock, so one that already
        // holds succeeds without a step.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    int Checks() const { return Analytics::Current().checksStarted(); }
};

TEST_F(AdsWebTest, TheCountryLookupReadsTheReplyMemberByMember) {
    struct Case {
        const char* what;
        std::string reply;  // empty: the server never answers
        bool refused;       // nothing listens
        bool startsAgain;   // the start-up runs again
        const char* countryCode;
        const char* lat;
        const char* status;
        bool redirected = false;  // `reply` is a redirect to a server with the full record
    };
    const std::string full = R"({"businessName": "", "businessWebsite": "", "city": "Berlin",
        "continent": "Europe", "country": "Germany", "countryCode": "DE", "ipName": "x.example",
        "ipType": "Residential", "isp": "Isp", "lat": 52.52, "lon": "13.40", "org": "Org",
        "query": "192.0.2.1", "region": "Berlin", "status": "success"})";
    const std::vector<Case> cases{
        {"full", TinyHttpServer::Reply(200, "OK", full), false, true, "DE", "52.52", "success"},
        {"missing members", TinyHttpServer::Reply(200, "OK", R"({"countryCode": "FR"})"), false,
         true, "FR", "", ""},
        {"extra members",
         TinyHttpServer::Reply(200, "OK", R"({"countryCode": "IT", "zip": "00100", "as": {}})"),
         false, true, "IT", "", ""},
        {"not JSON", TinyHttpServer::Reply(200, "OK", "<html>hello</html>"), false, false, "", "",
         ""},
        {"a member of the wrong kind", TinyHttpServer::Reply(200, "OK", R"({"city": [1]})"), false,
         false, "", "", ""},
        // An error status is no record, however well its body parses.
        {"error status, JSON body",
         TinyHttpServer::Reply(503, "Service Unavailable", R"({"status": "fail"})"), false, true,
         "", "", ""},
        {"404 with a record", TinyHttpServer::Reply(404, "Not Found", full), false, true, "", "",
         ""},
        // Only a redirect to https on the same host is followed: one to plain HTTP on another
        // could hand over anyone's record.
        {"redirect to plain HTTP elsewhere", "", false, true, "", "", "", true},
        {"error status, page body", TinyHttpServer::Reply(500, "Oops", "<h1>500</h1>"), false, true,
         "", "", ""},
        {"refused", "", true, true, "", "", ""},
        {"never answers", "", false, true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        TinyHttpServer elsewhere(TinyHttpServer::Reply(200, "OK", full));
        TinyHttpServer server(c.redirected
                                  ? "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.Url("/json") +
                                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                  : c.reply);
        const std::string url =
            c.refused ? Cat("http://127.0.0.1:", TinyHttpServer::ClosedPort(), "/json")
                      : server.Url("/json");
        const int before = Checks();
        Log::ClearLines();
        ads->DetectCountry(url, 0.5);
        // A body that is not a record is logged as such, and then nothing more happens.
        ASSERT_TRUE(RunUntil(
            [&] { return Checks() > before || Log::Contains("bad JSON from the country lookup"); },
            3.0));
        Run(0.1);
        EXPECT_EQ(Checks() > before, c.startsAgain);
        EXPECT_EQ(ads->country().countryCode, c.countryCode);
        EXPECT_EQ(ads->country().lat, c.lat);
        EXPECT_EQ(ads->country().status, c.status);
        if (std::string(c.what) == "full") {
            EXPECT_EQ(ads->country().city, "Berlin");
            EXPECT_EQ(ads->country().lon, "13.40");
            EXPECT_EQ(ads->country().query, "192.0.2.1");
        }
        EXPECT_EQ(elsewhere.requests(), 0);
        if (c.redirected) EXPECT_TRUE(Log::Contains("is refused (only to https on the same host)"));
        Analytics::Current().WaitForChecks();
    }
}

TEST(CountryTest, TheLookupAsksTheServiceOverHttps) {
    // The configuration holds a bare host; the function adds the scheme and the path.
    EXPECT_EQ(CountryLookupUrl("geo.example"), "https://geo.example/json");
    QuietLog quiet;
    EXPECT_FALSE(GameConfig::Read(VZ_CONTENT_DIR).geolocationHost.empty());
    // A search fixed at position 0 works as a starts-with test, and it accepts both http and
    // https.
    EXPECT_EQ(GameConfig::Read(VZ_CONTENT_DIR).connectivityProbe.rfind("http", 0), 0u);
}

class WatchVideoTest : public AdsWebTest {
  protected:
    void Build(const std::string& probe) {
        GameConfig config;
        config.connectivityProbe = probe;
        // The configuration goes in before the scripts are added, so they find this probe address
        // whenever they read it.
        world->context().Emplace<GameConfig>(config);
        world->CreateObject(ObjectName::kToast)->AddComponent<ShowToast>();
        dialog = world->CreateObject("Watch Video Dialog");
        // The dialog starts closed, which makes activeSelf turning true the sign that the script
        // opened it.
        dialog->SetActive(false);
        dialogs = world->CreateObject("Dialogs")->AddComponent<DialogsScript>();
        dialogs->watchVideoDialog = dialog;
        // One frame lets the new components start before a test calls them.
        Frame();
    }
    bool Toasted() const { return Log::Contains("toast: Error! Internet not Connected"); }

    GameObject* dialog = nullptr;
    DialogsScript* dialogs = nullptr;
};

TEST_F(WatchVideoTest, OnlineTheDialogOpensWhenTheAnswerComes) {
    TinyHttpServer server(TinyHttpServer::Reply(204, "No Content", ""));
    Build(server.Url("/generate_204"));
    int rewards = 0;
    dialogs->ShowWatchVideoDialog([&rewards] { ++rewards; });
    EXPECT_FALSE(dialog->activeSelf());  // the frame did not wait for the network
    ASSERT_TRUE(RunUntil([&] { return dialog->activeSelf(); }, 3.0));
    EXPECT_TRUE(dialogs->onVideoSuccessEvent);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(Toasted());

    world->time().timeScale = 0;
    dialogs->WatchVideoClicked();
    Settle();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(rewards, 0);  // the second network has no video to show
    EXPECT_FALSE(network.FullScreen());
}

TEST_F(WatchVideoTest, OfflineOnlyTheToastIsShown) {
    struct Case {
        const char* what;
        std::string reply;
        bool refused;
    };
    for (const Case& c :
         {Case{"refused", "", true},
          Case{"error status", TinyHttpServer::Reply(404, "Not Found", ""), false},
          // A captive portal: its sign-in page, or a redirect to it, in place of the 204.
          Case{"a sign-in page", TinyHttpServer::Reply(200, "OK", "<form>Sign in</form>"), false},
          Case{"an empty 200", TinyHttpServer::Reply(200, "OK", ""), false},
          Case{"a redirect to a sign-in page",
               "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/login\r\n"
               "Content-Length: 0\r\nConnection: close\r\n\r\n",
               false}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        TinyHttpServer server(c.reply);
        Build(c.refused ? Cat("http://127.0.0.1:", TinyHttpServer::ClosedPort(), "/")
                        : server.Url("/"));
        dialogs->ShowWatchVideoDialog([] {});
        ASSERT_TRUE(RunUntil([&] { return Toasted(); }, 3.0));
        Run(0.2);
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_FALSE(dialogs->onVideoSuccessEvent);
    }
}

TEST_F(WatchVideoTest, AProbeThatNeverAnswersDoesNotHoldTheGame) {
    // An empty reply makes the server stay silent, so the probe can end only by giving up.
    TinyHttpServer silent("");
    Build(silent.Url("/"));
    dialogs->ShowWatchVideoDialog([] {});
    const double start = world->time().time;
    Run(0.5);  // frames go on while the probe waits
    EXPECT_NEAR(world->time().time - start, 0.5, 0.02);
    EXPECT_FALSE(Toasted());
    // The longer limit leaves the probe room to give up, which then shows the same toast as a
    // refusal.
    ASSERT_TRUE(RunUntil([&] { return Toasted(); }, 8.0));
    EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
}  // namespace vz::test
