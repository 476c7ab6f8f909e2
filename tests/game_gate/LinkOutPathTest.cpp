// Every link out of the game goes through the gate: no game code but LinkOut hands an address
// to the opener itself, so a new button that links out cannot skip the grown-ups' question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

TEST(LinkOutPathTest, OnlyLinkOutOpensAddresses) {
    const fs::path game = fs::path(VZ_SOURCE_DIR) / "game";
    const fs::path door = game / "shell" / "LinkOut.cpp";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const bool opens = line.find("OpenUrl(") != std::string::npos ||
                               line.find("Links::Open(") != std::string::npos;
            if (opens && entry.path() != door) {
                ADD_FAILURE() << fs::relative(entry.path(), VZ_SOURCE_DIR).string() << ":" << number
                              << " opens a link without the parental gate; call "
                              << "LinkOut (game/shell/LinkOut.h) instead:\n"
                              << line;
            }
        }
    }
    EXPECT_GT(files, 0) << "no game sources under " << game;
}

}  // namespace
}  // namespace vz::test
