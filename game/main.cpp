// vezevizeror: the game. Parses the command line and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene, trace, settingsDir, contentDir;
    double quitAfter = -1;
    unsigned seed = 12345;
    std::vector<std::pair<std::string, int>> settings;
};

void Usage() {
    std::puts(
        "usage: vezevizeror [--headless] [--scene NAME] [--quit-after S] [--trace FILE]\n"
        "                   [--settings-dir DIR] [--setting KEY=VALUE] [--content-dir DIR] [--seed N]");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vezevizeror: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--quit-after") {
            if (!value(v)) return false;
            o.quitAfter = std::atof(v.c_str());
        } else if (a == "--trace") {
            if (!value(o.trace)) return false;
        } else if (a == "--settings-dir") {
            if (!value(o.settingsDir)) return false;
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            o.seed = unsigned(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--setting") {
            if (!value(v)) return false;
            const size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                std::fprintf(stderr, "vezevizeror: --setting wants KEY=VALUE, not %s\n", v.c_str());
                return false;
            }
            o.settings.emplace_back(v.substr(0, eq), std::atoi(v.c_str() + eq + 1));
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "vezevizeror: unknown option %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (!o.trace.empty() && !vz::Trace::Open(o.trace)) {
        std::fprintf(stderr, "vezevizeror: cannot write the trace file %s\n", o.trace.c_str());
    }
    vz::WorldOptions options;
    options.settingsDir = o.settingsDir.empty() ? vz::Settings::DefaultFolder() : o.settingsDir;
    options.contentDir = o.contentDir;
    options.seed = o.seed;
    vz::World world(options);
    for (const auto& [key, value] : o.settings) world.settings().SetInt(key, value);
    std::string scene = o.scene;
    if (scene.empty() && !world.buildList().empty()) scene = world.buildList().front();
    if (!world.LoadSceneNow(scene)) return 1;
    while (!world.quitRequested() && (o.quitAfter < 0 || world.time().time < o.quitAfter - 1e-6)) {
        world.Step(1.0f / 60.0f);
    }
    vz::Trace::Close();
    return 0;
}
