// Writes the game's manual page (section 6) to standard output, from the same option table
// that the game's --help prints, so the two always list the same options.
#include <cstdio>

#include "engine/backend/CommandLine.h"
#include "game/state/Names.h"

int main() {
    const std::string page = vz::CommandLineManPage(
        vz::AppName::kProgram, vz::AppName::kTitle,
        "make, decorate and eat cotton candy: a touch game for young children", "2026-12-23");
    return std::fputs(page.c_str(), stdout) < 0 ? 1 : 0;
}
