// The default window under a real window manager (openbox, on a virtual X screen of a laptop's
// size): the window and the frame the manager draws around it lie wholly on the screen. Skipped
// where Xvfb, openbox or the X tools that measure the frame are not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

bool Installed(const char* program) {
    return Spawn({"/bin/sh", "-c", std::string("command -v ") + program}, "/dev/null") == 0;
}

// Reads "name: value" and "NAME(CARDINAL) = a, b, c, d" lines of xwininfo and xprop.
int Field(const std::string& text, const std::string& name) {
    const size_t at = text.find(name);
    if (at == std::string::npos) return -100000;
    return std::atoi(text.c_str() + at + name.size());
}

TEST(WindowManagerTest, TheDefaultWindowAndItsFrameLieOnTheScreen) {
    for (const char* tool : {"Xvfb", "openbox", "xwininfo", "xprop", "xdotool"}) {
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vz-wm-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "settings");
    struct Screen {
        int w, h;
        // The manager starts only once the game's window is up, as on a machine too busy for
        // it to answer in the window's first seconds: it takes the window on as it finds it.
        bool managerLate = false;
    };
    for (const Screen screen :
         {Screen{1366, 768}, Screen{1280, 720}, Screen{1366, 768, /*managerLate=*/true}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h
                                        << (screen.managerLate ? ", the manager late" : ""));
        const std::string report = (dir / "window.txt").string();
        std::filesystem::remove(report);
        // A display of its own, the manager on it, the game in its default window; the window
        // is measured once the game has settled it.
        std::ostringstream script;
        script << "set -u\n"
               << "d=" << dir << "\n"
               << "size=" << screen.w << "x" << screen.h
               << "\n"
               // Waits, up to 45 s of the clock however busy the machine, for a condition
               // while process $2 lives; false when it died first or the time ran out. Every
               // X client asked is given seconds, not forever: a server that stopped answering
               // must fail the run, not hang it.
               << R"sh(until_up() { end=$(($(date +%s) + 45)); while [ "$(date +%s)" -lt $end ]; do
  eval "$1" && return 0; kill -0 "$2" 2>/dev/null || return 1; sleep 0.1; done; return 1; }
x_ask() { timeout -k 1 5 "$@"; }
# Whatever happens, nothing of this run outlives it: first the game, then every manager and
# server started, are asked to stop and waited for (a game whose server went first can hang in
# its exit, and a server that has not finished closing would take the next run's socket along
# with its own); what has not stopped in 5 s is killed.
game="" pids=""
halt() { [ -n "$1" ] || return 0; kill $1 2>/dev/null; (sleep 5; kill -9 $1 2>/dev/null) & k=$!
  wait $1 2>/dev/null; kill $k 2>/dev/null; }
stop() { halt "$game"; halt "$pids"; }
trap stop EXIT
# Each run takes its display numbers from a range of its own (by process id), away from the low
# numbers every other X program here starts on: a server of another run closing on the same
# number removes the socket of the one that took it after it. A number that is taken, or a
# server that does not answer, moves on to the next.
n=$((300 + $$ % 600))
for t in 1 2 3 4 5; do
  n=$((n + 1))
  Xvfb :$n -nolisten tcp -screen 0 ${size}x24 >/dev/null 2>&1 & x=$!; pids="$pids $x"
  if until_up "DISPLAY=:$n x_ask xprop -root >/dev/null 2>&1" $x; then break; fi
  kill -9 $x 2>/dev/null
done
export DISPLAY=:$n
echo "server $x on $DISPLAY: $(ls /tmp/.X11-unix 2>&1 | tr '\n' ' ')"
# A manager is up once it names itself on the root window: a window mapped while it is still
# starting may never be taken on (openbox leaves it unmapped, and SDL waits for the map).
manager() { for t in 1 2; do openbox >"$d/openbox.log" 2>&1 & wm=$!; pids="$pids $wm"
  until_up "x_ask xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" $wm &&
    return 0; kill -9 $wm 2>/dev/null; done; return 1; }
)sh" << (screen.managerLate ? "" : "manager || echo 'openbox did not start' >&2\n")
               << "env -u SDL_VIDEODRIVER XDG_CACHE_HOME=\"$d/cache\" XDG_CONFIG_HOME=\"$d\" "
               << "XDG_DATA_HOME=\"$d\" " << VZ_GAME_BINARY
               << " --settings-dir \"$d/settings\" --pictures-dir \"$d/pictures\""
               << " --scene MainMenuScene >\"$d/game.log\" 2>&1 & game=$!\n"
               << (screen.managerLate
                       ? "until_up 'x_ask xdotool search --onlyvisible --name VezeviZeror "
                         ">/dev/null' $game && manager\n"
                       : "")
               // However late the manager answers on a busy machine: the game says when it
               // has seen the frame and stopped looking.
               << "until_up \"grep -q 'frame is settled' '$d/game.log'\" $game ||"
                  " echo 'the game did not settle its frame' >&2\n"
               << "w=$(x_ask xdotool search --name VezeviZeror | head -1)\n"
               << "{ x_ask xwininfo -id \"$w\"; x_ask xprop -id \"$w\" _NET_FRAME_EXTENTS; } >"
               << report << " 2>&1\nexit 0\n";
        // The script ends within minutes whatever it meets (its waits are bounded); this bounds
        // it once more, so that a hang fails this test instead of running out CTest's clock.
        const int ran = Spawn({"timeout", "-k", "5", "150", "/bin/sh", "-c", script.str()},
                              (dir / "script.log").string());
        std::ifstream scriptLog(dir / "script.log");
        ASSERT_EQ(ran, 0) << std::string((std::istreambuf_iterator<char>(scriptLog)), {});
        std::ifstream log(dir / "game.log");
        const std::string said((std::istreambuf_iterator<char>(log)), {});
        EXPECT_NE(said.find("window: its frame is settled on the screen"), std::string::npos)
            << said << "the script said:\n"
            << std::string((std::istreambuf_iterator<char>(scriptLog)), {});
        std::ifstream in(report);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const int x = Field(text, "Absolute upper-left X:"),
                  y = Field(text, "Absolute upper-left Y:");
        const int w = Field(text, "Width:"), h = Field(text, "Height:");
        int left = 0, right = 0, top = 0, bottom = 0;
        const size_t at = text.find("_NET_FRAME_EXTENTS(CARDINAL) = ");
        std::ifstream managerLog(dir / "openbox.log");
        ASSERT_NE(at, std::string::npos)
            << "openbox gave the window no frame:\n"
            << text << "openbox said:\n"
            << std::string((std::istreambuf_iterator<char>(managerLog)), {});
        ASSERT_EQ(std::sscanf(text.c_str() + at, "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d",
                              &left, &right, &top, &bottom),
                  4);
        ASSERT_GT(w, 0) << text;
        EXPECT_GE(x - left, 0) << text;
        EXPECT_GE(y - top, 0) << "the title bar is off the top of the screen\n" << text;
        EXPECT_LE(x + w + right, screen.w) << text;
        EXPECT_LE(y + h + bottom, screen.h) << "the frame runs off the bottom of the screen\n"
                                            << text;
        // As large as the screen allows, in the game's own shape.
        EXPECT_GE(h + top + bottom, screen.h - 16) << text;
        EXPECT_NEAR(double(w) / h, 540.0 / 960, 0.01) << text;
    }
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vz::test
