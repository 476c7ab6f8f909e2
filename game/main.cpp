// vezevizeror: the game. Parses the command line and runs the frame loop.
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string scene, trace, settingsDir;
    double quitAfter = -1;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--headless") headless = true;
        else if (a == "--scene") scene = next();
        else if (a == "--quit-after") quitAfter = std::atof(next().c_str());
        else if (a == "--trace") trace = next();
        else if (a == "--settings-dir") settingsDir = next();
    }
    (void)headless;
    if (!trace.empty()) vz::Trace::Open(trace);
    vz::WorldOptions options;
    options.settingsDir = settingsDir;
    vz::World world(options);
    if (scene.empty() && !world.buildList().empty()) scene = world.buildList().front();
    world.LoadSceneNow(scene);
    while (!world.quitRequested() && (quitAfter < 0 || world.time().time < quitAfter)) world.Step(1.0f / 60.0f);
    return 0;
}
