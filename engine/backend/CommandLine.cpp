// Reading the command line: each option's value is checked and converted here, once.
#include "engine/backend/CommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace vz {
namespace {

// One option's value, and the messages every option words the same way.
class Reader {
  public:
    Reader(int argc, const char* const* argv, std::string& error)
        : argc_(argc), argv_(argv), error_(error) {}

    bool Next() {
        if (++i_ >= argc_) return false;
        option_ = argv_[i_];
        return true;
    }
    const std::string& option() const { return option_; }
    bool Value(std::string& out) {
        if (i_ + 1 >= argc_) return Fail(option_ + " needs a value");
        out = argv_[++i_];
        return true;
    }
    bool Number(double& out) {
        std::string v;
        if (!Value(v)) return false;
        char* end = nullptr;
        out = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end) return Fail(option_ + " wants a number, not " + v);
        return true;
    }
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

  private:
    int argc_;
    const char* const* argv_;
    std::string& error_;
    int i_ = 0;
    std::string option_;
};

bool ReadWindow(Reader& in, CommandLine& o) {
    std::string v;
    if (!in.Value(v)) return false;
    int w = 0, h = 0;
    if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64)
        return in.Fail("--window wants WxH, e.g. 540x960, not " + v);
    o.width = w;
    o.height = h;
    return true;
}

bool ReadSetting(Reader& in, CommandLine& o) {
    std::string v;
    if (!in.Value(v)) return false;
    const size_t eq = v.find('=');
    char* end = nullptr;
    const long n = eq == std::string::npos ? 0 : std::strtol(v.c_str() + eq + 1, &end, 10);
    if (eq == std::string::npos || eq == 0 || !end || *end)
        return in.Fail("--setting wants KEY=INTEGER, not " + v);
    o.settings.emplace_back(v.substr(0, eq), int(n));
    return true;
}

bool ReadScreenshot(Reader& in, CommandLine& o) {
    std::string v;
    if (!in.Value(v)) return false;
    const size_t eq = v.find('=');
    char* end = nullptr;
    const double at = eq == std::string::npos ? 0 : std::strtod(v.c_str(), &end);
    if (eq == std::string::npos || end != v.c_str() + eq || eq + 1 >= v.size())
        return in.Fail("--screenshot wants S=FILE.png, not " + v);
    o.screenshots.push_back({at, v.substr(eq + 1)});
    return true;
}

bool ReadGesture(Reader& in, CommandLine& o) {
    std::string v, why;
    if (!in.Value(v)) return false;
    if (in.option() == "--tap") {
        TapAt tap;
        if (!EventSystem::ParseTap(v, tap.at, tap.where, why)) return in.Fail("--tap: " + why);
        o.taps.push_back(std::move(tap));
    } else {
        DragAt drag;
        if (!EventSystem::ParseDrag(v, drag.at, drag.from, drag.to, drag.duration, why))
            return in.Fail("--drag: " + why);
        o.drags.push_back(std::move(drag));
    }
    return true;
}

// One option and what follows it; false when it is wrong (the reader holds the message).
bool ReadOption(Reader& in, CommandLine& o) {
    const std::string& a = in.option();
    double number = 0;
    if (a == "--headless") {
        o.headless = true;
    } else if (a == "--fullscreen") {
        o.fullscreen = true;
    } else if (a == "--scene") {
        return in.Value(o.scene);
    } else if (a == "--quit-after") {
        return in.Number(o.quitAfter);
    } else if (a == "--trace") {
        return in.Value(o.trace);
    } else if (a == "--settings-dir") {
        return in.Value(o.settingsDir);
    } else if (a == "--pictures-dir") {
        return in.Value(o.picturesDir);
    } else if (a == "--content-dir") {
        return in.Value(o.contentDir);
    } else if (a == "--seed") {
        if (!in.Number(number)) return false;
        o.seed = unsigned(number);
    } else if (a == "--window") {
        return ReadWindow(in, o);
    } else if (a == "--setting") {
        return ReadSetting(in, o);
    } else if (a == "--screenshot") {
        return ReadScreenshot(in, o);
    } else if (a == "--tap" || a == "--drag") {
        return ReadGesture(in, o);
    } else {
        return in.Fail("unknown option " + a);
    }
    return true;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, std::string& error) {
    error.clear();
    CommandLine o;
    Reader in(argc, argv, error);
    while (in.Next()) {
        if (in.option() == "--help" || in.option() == "-h") {
            o.help = true;
            break;
        }
        if (!ReadOption(in, o)) break;
    }
    return o;
}

std::string CommandLineUsage(std::string_view program) {
    return "usage: " + std::string(program) +
           " [options]\n"
           "  --headless               no window or sound device; fixed 1/60 s steps\n"
           "  --scene NAME             start in that scene instead of the first one\n"
           "  --quit-after S           stop after S seconds of game time\n"
           "  --trace FILE             write scene loads, log lines, sounds, toasts, links... as "
           "JSON lines\n"
           "  --screenshot S=FILE.png  save the drawn frame at game time S (repeatable)\n"
           "  --tap S=X,Y | S=@Name    tap at game time S, canvas units from the centre, y up "
           "(repeatable)\n"
           "  --drag S=X1,Y1:X2,Y2:D   drag over D seconds; points may be @Name (repeatable)\n"
           "  --settings-dir DIR       where stored settings live\n"
           "  --pictures-dir DIR       where screenshots are saved\n"
           "  --setting KEY=VALUE      store an integer setting before the first scene "
           "(repeatable)\n"
           "  --content-dir DIR        load content from DIR\n"
           "  --window WxH             window size (default 540x960)\n"
           "  --fullscreen             fill the screen\n"
           "  --seed N                 seed of the game's random numbers\n";
}

}  // namespace vz
