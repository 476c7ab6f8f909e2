// vezevizeror: the game. Reads the command line and hands over to the App's frame loop.
#include <cstdio>

#include "engine/backend/App.h"

int main(int argc, char** argv) {
    vz::AppOptions options;
    std::string error;
    bool help = false;
    if (!vz::ParseCommandLine(argc, argv, options, error, help)) {
        std::fprintf(stderr, "vezevizeror: %s\n%s", error.c_str(), vz::CommandLineUsage());
        return 2;
    }
    if (help) {
        std::fputs(vz::CommandLineUsage(), stdout);
        return 0;
    }
    return vz::RunApp(options);
}
