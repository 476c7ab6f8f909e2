// vezevizeror: the game. Says which game the App runs, reads the command line and hands over
// to the App's frame loop.
#include <cstdio>

#include "engine/backend/App.h"
#include "game/autoplay/GameStrategies.h"
#include "game/state/Names.h"

int main(int argc, char** argv) {
    const vz::AppIdentity identity{
        .program = vz::AppName::kProgram,
        .title = vz::AppName::kTitle,
        .folder = vz::AppName::kFolder,
        .clearColor = {1.0f, 246 / 255.0f, 236 / 255.0f, 1.0f},
        .icon = "GameImages/App Icon.svg",
        .autoplay = vz::AddGameStrategies,
    };
    std::string error;
    const vz::CommandLine options = vz::ParseCommandLine(argc, argv, error);
    const std::string usage = vz::CommandLineUsage(identity.program);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", identity.program.c_str(), error.c_str(), usage.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    return vz::RunApp(identity, options);
}
