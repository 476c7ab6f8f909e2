// Links: which addresses may be opened and what is handed to the opener; market links become
// store pages; the opener gets the address as its one argument, no shell in between.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/platform/Links.h"
#include "engine/platform/Toasts.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceReader.h"

namespace vz::test {
namespace {
namespace fs = std::filesystem;

// Sends addresses and picture paths through Links and compares the answer, the list of opened
// addresses and the log. The opener, the store host, the spawning switch and that list are static
// and outlive a test, so the fixture sets them to known values on both sides of each one. Most
// checks run with spawning off, where Open decides and records but starts no program. The tests
// that do spawn use a small shell script, or a command that fails, in place of the real opener.
class LinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Links::SetSpawning(false);
        Links::SetOpener("xdg-open");
        Links::SetStoreHost("play.google.com");
        Links::ClearOpened();
    }
    // Running the same reset afterwards keeps a fake opener or a changed store host from reaching
    // the next test. The picture root is not part of it, so the test that sets one clears it
    // itself.
    void TearDown() override { SetUp(); }

    // An opener that writes how many arguments it got, then the first, into `out`.
    std::string FakeOpener(const fs::path& dir, const fs::path& out) {
        const fs::path script = dir / "opener";
        // The script writes to a .part file and then renames it, so the output appears under its
        // final name only when complete and WaitForFile cannot read half of it. The output path
        // stands in single quotes in the script and so must not contain one.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out.string()
                              << ".part'\nmv '" << out.string() << ".part' '" << out.string()
                              << "'\n";
        ::chmod(script.c_str(), 0755);
        return script.string();
    }
    // Waits up to 500 * 10 ms, five seconds. If the file never comes, the result is an empty
    // string, so the caller's comparison fails instead of the test hanging.
    static std::string WaitForFile(const fs::path& file) {
        for (int i = 0; i < 500 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    QuietLog quiet;
};

TEST_F(LinksTest, OnlyWebAndStoreLinksPass) {
    struct Case {
        std::string url;
        std::string opened;  // empty: refused
    };
    // Accepted web addresses go out exactly as given, including upper case and shell characters. A
    // market details link keeps only its id, so the referrer is dropped. A publisher name is
    // decoded and encoded again: %20 comes out as +, while %26 stays encoded because a bare &
    // would begin another parameter. Among the refused are empty hosts, user names before the
    // host, ports that are empty, 0 or above 65535, and malformed package names or percent codes.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.pellowen.cottoncandy",
         "https://play.google.com/store/apps/details?id=com.pellowen.cottoncandy"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://Example.com/a/b?x=1&y=2#top", "HTTPS://Example.com/a/b?x=1&y=2#top"},
        {"http://127.0.0.1:8080/privacy.html", "http://127.0.0.1:8080/privacy.html"},
        {"http://[::1]:80/", "http://[::1]:80/"},
        {"https://example.com/q?a=$(reboot);b", "https://example.com/q?a=$(reboot);b"},
        {"market://details?id=com.pellowen.cottoncandy",
         "https://play.google.com/store/apps/details?id=com.pellowen.cottoncandy"},
        {"market://details?id=com.pellowen.cottoncandy&referrer=menu",
         "https://play.google.com/store/apps/details?id=com.pellowen.cottoncandy"},
        {"market://search?q=pub:Pellowen",
         "https://play.google.com/store/apps/developer?id=Pellowen"},
        {"market://search?q=pub:Pellowen%20Games",
         "https://play.google.com/store/apps/developer?id=Pellowen+Games"},
        {"market://search?q=pub:A%26B", "https://play.google.com/store/apps/developer?id=A%26B"},
        // refused
        {"", ""},
        {"example.com", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/", ""},
        {"intent://scan/#Intent;scheme=zxing;end", ""},
        {"-https://example.com", ""},
        {"https:example.com", ""},
        {"https://", ""},
        {"https:///path", ""},
        {"https://exa mple.com", ""},
        {"https://example.com/\"quoted\"", ""},
        {"https://example.com\n", ""},
        {"https://user@evil.example", ""},
        {"https://-bad.example", ""},
        {"https://a..b", ""},
        {"http://example.com:99999/", ""},
        {"http://example.com:/", ""},
        {"http://example.com:0/", ""},
        {"https://[::1/", ""},
        {"https://[fe80::1%25eth0]/", ""},
        {"https://ex%41mple.com/", ""},
        {"https://exämple.com", ""},
        {"market://details?id=", ""},
        {"market://details?id=com.x;reboot", ""},
        {"market://details?id=1com.x", ""},
        {"market://details", ""},
        {"market://search?q=cotton", ""},
        {"market://search?q=pub:", ""},
        {"market://search?q=pub:%zz", ""},
        {"market://collection?id=x", ""},
        {"https://example.com/" + std::string(3000, 'a'), ""},
        // Under the length, but the store page it becomes is not: its colons percent-encoded.
        {"market://search?q=pub:" + std::string(1000, ':'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The checks below compare the whole list and search the whole log, so entries of an
        // earlier case would spoil them.
        Links::ClearOpened();
        Log::ClearLines();
        const bool allowed = !c.opened.empty();
        // Resolve only decides, with the host passed in; Open acts on the host that is set. Both
        // must reach the same verdict.
        EXPECT_EQ(Links::Resolve(c.url, "play.google.com").allowed, allowed);
        EXPECT_EQ(Links::Open(c.url), allowed);
        EXPECT_EQ(Links::Opened(),
                  allowed ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        EXPECT_EQ(Log::Contains("link refused"), !allowed);
        // An allowed link still counts as opened when spawning is off: Open returns true and the
        // log says why nothing started.
        if (allowed) EXPECT_TRUE(Log::Contains("not opened: opening is switched off"));
    }
}

TEST_F(LinksTest, MarketLinksGoToTheStoreHostThatIsSet) {
    // The host given here wins over the one that is set, which is still the fixture's. Resolve
    // also records nothing, so the list at the end holds just the one address from Open.
    EXPECT_EQ(Links::Resolve("market://search?q=pub:Pellowen", "store.example.org").address,
              "https://store.example.org/store/apps/developer?id=Pellowen");
    Links::SetStoreHost("store.example.org");
    EXPECT_TRUE(Links::Open("market://details?id=com.pellowen.cottoncandy"));
    Links::SetStoreHost("evil.example/phish?x=");  // not a host: kept as it was
    EXPECT_EQ(Links::StoreHost(), "store.example.org");
    EXPECT_EQ(Links::Opened(),
              std::vector<std::string>{
                  "https://store.example.org/store/apps/details?id=com.pellowen.cottoncandy"});
}

TEST_F(LinksTest, TheOpenerGetsTheAddressAsItsOneArgumentAndTheTraceRecordsIt) {
    const fs::path dir = FreshFolder("links");
    // The variable may be set where the tests run, and it would keep the script from being
    // started.
    ScopedEnv noOpen("VZ_NO_OPEN", std::nullopt);
    const std::string trace = (dir / "trace.jsonl").string();
    ASSERT_TRUE(Trace::Open(trace));
    struct Case {
        std::string url, opened;
    };
    const Case cases[] = {
        {"https://example.com/a b", ""},  // refused before anything starts
        {"https://example.com/q?a=1&b='2';c=$(id)", "https://example.com/q?a=1&b='2';c=$(id)"},
        {"market://search?q=pub:Pellowen",
         "https://play.google.com/store/apps/developer?id=Pellowen"},
    };
    Links::SetSpawning(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const fs::path out = dir / "out";
        // Without this, WaitForFile would find the previous case's output and return at once with
        // the wrong address.
        fs::remove(out);
        Links::SetOpener(FakeOpener(dir, out));
        EXPECT_EQ(Links::Open(c.url), !c.opened.empty());
        // Nothing is started for a refused link, so waiting for its file would use up the full
        // five seconds.
        if (c.opened.empty()) continue;
        // The first line is the argument count. A shell in between would have split the second
        // case at & or replaced $(id); here it arrives as one argument, unchanged.
        EXPECT_EQ(WaitForFile(out), "1\n" + c.opened);
    }
    // Closed before reading, so that the reader gets the finished file. The refused first case
    // must have left no link record in it.
    Trace::Close();
    const TraceReader traced(trace);
    EXPECT_EQ(traced.unparsed(), std::vector<std::string>{});
    EXPECT_EQ(traced.Values("link", "url"),
              (std::vector<std::string>{cases[1].opened, cases[2].opened}));
    fs::remove_all(dir);
}

TEST_F(LinksTest, AMissingOpenerIsLoggedAndTheEnvironmentCanSwitchOpeningOff) {
    ScopedEnv noOpen("VZ_NO_OPEN", std::nullopt);
    Links::SetSpawning(true);
    // One name has to be searched for on the PATH, the other is a full path; both must fail in the
    // same way.
    for (const char* opener : {"vz-no-such-opener", "/nonexistent/xdg-open"}) {
        SCOPED_TRACE(opener);
        Log::ClearLines();
        Links::SetOpener(opener);
        EXPECT_FALSE(Links::Open("https://example.com/"));
        EXPECT_TRUE(Log::Contains(std::string(opener) + " is not installed"));
        ASSERT_TRUE(Toasts::Current().Showing());  // the player is told, not left waiting
        EXPECT_EQ(Toasts::Current().Showing()->text, "No program here can open links");
        Toasts::Current().Clear();
    }
    // An opener that starts but finds nothing to hand the address to (xdg-open without a
    // browser exits 3) is told the same way, once it has finished.
    Links::SetOpener("false");
    // The command false does start, so Open returns true. Its exit status 1 is known only later,
    // which is why the toast is polled for.
    EXPECT_TRUE(Links::Open("https://example.com/"));
    for (int i = 0; i < 500 && !Toasts::Current().Showing(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Toasts::Current().Showing());
    EXPECT_TRUE(Log::Contains("false could not open https://example.com/ (exit status 1)"));
    Toasts::Current().Clear();
    const fs::path dir = FreshFolder("noopen");
    Links::SetOpener(FakeOpener(dir, dir / "out"));
    // The variable overrides SetSpawning(true). It is the second guard on the same name, and being
    // destroyed first it restores the unset state before noOpen puts back the original.
    ScopedEnv off("VZ_NO_OPEN", "1");
    EXPECT_FALSE(Links::Spawning());
    EXPECT_TRUE(Links::Open("https://example.com/"));
    EXPECT_TRUE(Log::Contains("not opened"));
    // The two missing openers, false and the switched-off call make four: an allowed address is
    // recorded even if its opener fails.
    EXPECT_EQ(Links::Opened().size(), 4u);
    fs::remove_all(dir);
}

TEST_F(LinksTest, OnlyOurOwnPicturesOpen) {
    const fs::path root = FreshFolder("pictures");
    const fs::path outside = FreshFolder("elsewhere");
    fs::create_directories(root / "VezeviZeror");
    for (const fs::path& file : {root / "VezeviZeror" / "VezeviZeror03052024140709.jpg",
                                 root / "shot.PNG", root / "notes.txt", outside / "other.jpg"}) {
        std::ofstream(file) << "x";
    }
    Links::SetPictureRoot(root.string());
    struct Case {
        std::string path;
        bool allowed;
    };
    // A path must be absolute, name an existing file with a picture ending in either case, and lie
    // under the root once its dots are resolved. Both fresh folders share one parent, so the path
    // with two .. steps leads to the real other.jpg outside and is refused for its place, not for
    // being missing.
    const Case cases[] = {
        {(root / "VezeviZeror" / "VezeviZeror03052024140709.jpg").string(), true},
        {(root / "shot.PNG").string(), true},
        {(root / "VezeviZeror" / "missing.jpg").string(), false},
        {(root / "notes.txt").string(), false},
        {(outside / "other.jpg").string(), false},
        {(root / "VezeviZeror" / ".." / ".." / outside.filename() / "other.jpg").string(), false},
        {"shot.PNG", false},
        {(root / "VezeviZeror").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Links::ClearOpened();
        EXPECT_EQ(Links::OpenPicture(c.path), c.allowed);
        EXPECT_EQ(Links::Opened().size(), c.allowed ? 1u : 0u);
    }
    // A narrower root, given with a trailing slash: the first picture is still inside, while
    // shot.PNG now lies one level above it.
    Links::SetPictureRoot(root.string() + "/VezeviZeror/");
    EXPECT_TRUE(Links::OpenPicture(cases[0].path));
    EXPECT_FALSE(Links::OpenPicture(cases[1].path));
    Links::SetPictureRoot("");
    fs::remove_all(root);
    fs::remove_all(outside);
}

}  // namespace
}  // namespace vz::test
