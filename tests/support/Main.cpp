// Test entry point shared by every test program: the game's data folder is a scratch one.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/Files.h"
#include "tests/support/ScratchData.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    vz::Files::SetDataFolder(vz::test::ScratchDataFolder());
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(vz::test::ScratchDataFolder(), ec);
    return result;
}
