// Seams: the fallback serves until something is installed, every install changes the
// generation, a scoped install puts back what was there, and a missing feature is said once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Seam.h"

namespace vz {
namespace {

struct Greeter : Seam<Greeter> {
    explicit Greeter(int word) : word(word) {}
    virtual ~Greeter() = default;
    int word;
    int installs = 0;
    static Greeter& Fallback() {
        static Greeter fallback(0);
        return fallback;
    }
    static void OnInstalled(Greeter& greeter) { ++greeter.installs; }
};

TEST(SeamTest, InstallsReplaceTheFallbackAndScopedOnesPutBackThePrevious) {
    EXPECT_FALSE(Greeter::Installed());
    EXPECT_EQ(Greeter::Current().word, 0);
    const std::uint64_t start = Greeter::Generation();

    auto shared = std::make_shared<Greeter>(1);
    Greeter::Install(shared);
    std::weak_ptr<Greeter> kept = shared;
    shared.reset();
    EXPECT_TRUE(Greeter::Installed());
    EXPECT_EQ(Greeter::Current().word, 1);  // kept alive while installed
    {
        Greeter scoped(2);
        Greeter::Scoped install(scoped);
        EXPECT_EQ(Greeter::Current().word, 2);
        EXPECT_EQ(scoped.installs, 1);
    }
    EXPECT_EQ(Greeter::Current().word, 1);
    EXPECT_EQ(Greeter::Generation(), start + 3);

    Greeter::Install(nullptr);
    EXPECT_FALSE(Greeter::Installed());
    EXPECT_EQ(Greeter::Current().word, 0);
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(Greeter::Generation(), start + 4);
}

TEST(SeamTest, AMissingFeatureIsLoggedOnce) {
    Log::ClearLines();
    NotAvailable vibration("vibration");
    vibration.Note();
    vibration.Note();
    int said = 0;
    for (const LogLine& line : Log::Lines()) said += line.text == "vibration not available";
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace vz
