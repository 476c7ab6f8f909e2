// Reading the command line: each option's value is checked and converted here, once.
#include "engine/backend/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace vz {
namespace {

// The longest time an option may name: eleven days, far beyond any scripted run; more is a
// slip that would keep a headless run going for good.
constexpr double kMaxSeconds = 1e6;
constexpr const char* kSecondsRange = "seconds from 0 to 1000000";
// The test ad network's latency: a minute is more than any real network keeps a load waiting.
constexpr int kMaxAdLatencyMs = 60000;
// A window smaller than this shows nothing; a larger one is more than any screen holds.
constexpr int kMinWindow = 64, kMaxWindow = 16384;

// The whole of `text` as an integer of type T, with no sign or space it does not need.
template <typename T>
bool WholeNumber(std::string_view text, T& out) {
    // from_chars skips no leading space and takes no plus sign, and a minus only when T is signed,
    // so "-1" fails for an unsigned seed. Comparing stop with end rejects a tail: "12x" returns
    // false although out already holds 12, so out means nothing after a false result.
    const char* end = text.data() + text.size();
    // A range, not a C string: from_chars stops at `end`, NUL or none.
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
    const auto [stop, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && stop == end;
}

// The whole of `text` as seconds of run time: a finite number from 0 to kMaxSeconds.
bool Seconds(const std::string& text, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it, so an old ERANGE would make a good
    // number fail. With it cleared, "1e999" is refused as out of range, "nan" by isfinite, and
    // empty text because end never moves.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && !*end && errno != ERANGE && std::isfinite(out) && out >= 0 &&
           out <= kMaxSeconds;
}

// One option's value, and the messages every option words the same way.
class Reader {
  public:
    Reader(int argc, const char* const* argv, std::string& error)
        : argc_(argc), argv_(argv), error_(error) {}

    // i_ is the index of the last argument taken. It starts at 0, the program's name, so the first
    // call lands on argv[1].
    bool Next() {
        if (++i_ >= argc_) return false;
        option_ = argv_[i_];
        return true;
    }
    const std::string& option() const { return option_; }
    // The next argument when it is a whole number, taken; otherwise it is left for the next
    // option.
    template <typename T>
    bool OptionalNumber(T& out) {
        // Looks one argument ahead and moves on only after a match. In "--autoplay 7 --rounds 3"
        // the 7 is taken as the seed; in "--autoplay --rounds 3" the text "--rounds" is no number,
        // so the seed keeps its default and Next returns "--rounds" as an option.
        if (i_ + 1 >= argc_ || !WholeNumber(std::string_view(argv_[i_ + 1]), out)) return false;
        ++i_;
        return true;
    }
    // A value, never empty: an empty folder or file would quietly mean the default one.
    bool Value(std::string& out) {
        if (i_ + 1 >= argc_) return Fail(option_ + " needs a value");
        // The next argument is taken whatever it looks like, leading dashes included, and Next
        // then carries on behind it.
        out = argv_[++i_];
        if (out.empty()) return Fail(option_ + " needs a value, not an empty one");
        return true;
    }
    bool Time(double& out) {
        std::string v;
        if (!Value(v)) return false;
        if (!Seconds(v, out)) return Fail(Cat(option_, " wants ", kSecondsRange, ", not ", v));
        return true;
    }
    // Returns false so that a caller can report and leave in one statement. error_ refers to the
    // string handed to ParseCommandLine, so the message reaches its caller directly.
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

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not a whole number. The fields of o are set after both sides have passed, so a refused value
// leaves the default size alone.
bool ReadWindow(Reader& in, CommandLine& o) {
    std::string v;
    if (!in.Value(v)) return false;
    const size_t x = v.find('x');
    int w = 0, h = 0;
    const std::string_view text(v);
    if (x == std::string::npos || !WholeNumber(text.substr(0, x), w) ||
        !WholeNumber(text.substr(x + 1), h) || w < kMinWindow || h < kMinWindow || w > kMaxWindow ||
        h > kMaxWindow) {
        return in.Fail(Cat("--window wants WxH from ", kMinWindow, " to ", kMaxWindow,
                           ", e.g. 540x960, not ", v));
    }
    o.width = w;
    o.height = h;
    o.windowGiven = true;
    return true;
}

bool ReadSetting(Reader& in, CommandLine& o) {
    std::string v;
    if (!in.Value(v)) return false;
    // The first equals sign ends the key, so "a=1=2" is refused because "1=2" is no integer, and
    // "=5" because its key is empty. A key given twice is stored twice, in the order given.
    const size_t eq = v.find('=');
    int n = 0;
    if (eq == std::string::npos || eq == 0 || !WholeNumber(std::string_view(v).substr(eq + 1), n))
        return in.Fail("--setting wants KEY=INTEGER (-2147483648 to 2147483647), not " + v);
    o.settings.emplace_back(v.substr(0, eq), n);
    return true;
}

bool ReadScreenshot(Reader& in, CommandLine& o) {
    std::string v;
    if (!in.Value(v)) return false;
    // The time ends at the first equals sign, so a file name may hold more of them: "2.5=a=b.png"
    // means 2.5 s and the file "a=b.png". The last test refuses a time with no file name behind
    // it.
    const size_t eq = v.find('=');
    double at = 0;
    if (eq == std::string::npos || !Seconds(v.substr(0, eq), at) || eq + 1 >= v.size()) {
        return in.Fail(Cat("--screenshot wants S=FILE.png, S in ", kSecondsRange, ", not ", v));
    }
    o.screenshots.push_back({at, v.substr(eq + 1)});
    return true;
}

// The syntax of both gestures belongs to EventSystem. Its parsers fill the fields of a local
// struct and explain a refusal in why; a gesture joins its list after it has parsed whole.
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
    if (a == "--headless") {
        o.headless = true;
    } else if (a == "--fullscreen") {
        o.fullscreen = true;
    } else if (a == "--developer") {
        o.developer = true;
    } else if (a == "--scene") {
        return in.Value(o.scene);
    } else if (a == "--quit-after") {
        return in.Time(o.quitAfter);
    } else if (a == "--trace") {
        return in.Value(o.trace);
    } else if (a == "--settings-dir") {
        return in.Value(o.settingsDir);
    } else if (a == "--pictures-dir") {
        return in.Value(o.picturesDir);
    } else if (a == "--data-dir") {
        return in.Value(o.dataDir);
    } else if (a == "--content-dir") {
        return in.Value(o.contentDir);
    } else if (a == "--seed") {
        std::string v;
        if (!in.Value(v)) return false;
        if (!WholeNumber(std::string_view(v), o.seed))
            return in.Fail("--seed wants a whole number from 0 to 4294967295, not " + v);
    } else if (a == "--window") {
        return ReadWindow(in, o);
    } else if (a == "--setting") {
        return ReadSetting(in, o);
    } else if (a == "--screenshot") {
        return ReadScreenshot(in, o);
    } else if (a == "--tap" || a == "--drag") {
        return ReadGesture(in, o);
    } else if (a == "--ad-no-fill") {
        o.adNoFill = true;
    } else if (a == "--ad-error-code") {
        std::string v;
        if (!in.Value(v)) return false;
        if (!WholeNumber(std::string_view(v), o.adErrorCode) || o.adErrorCode < 0)
            return in.Fail("--ad-error-code wants a whole number from 0, not " + v);
    } else if (a == "--ad-latency-ms") {
        std::string v;
        if (!in.Value(v)) return false;
        if (!WholeNumber(std::string_view(v), o.adLatencyMs) || o.adLatencyMs < 0 ||
            o.adLatencyMs > kMaxAdLatencyMs)
            return in.Fail(
                Cat("--ad-latency-ms wants milliseconds from 0 to ", kMaxAdLatencyMs, ", not ", v));
    } else if (a == "--autoplay" || a == "--mischief") {
        o.autoplay.enabled = true;
        o.autoplay.mischief = o.autoplay.mischief || a == "--mischief";
        in.OptionalNumber(o.autoplay.seed);
    } else if (a == "--rounds") {
        std::string v;
        if (!in.Value(v)) return false;
        if (!WholeNumber(std::string_view(v), o.autoplay.rounds) || o.autoplay.rounds < 1)
            return in.Fail("--rounds wants a whole number of rounds from 1, not " + v);
    } else {
        return in.Fail("unknown option " + a);
    }
    return true;
}

}  // namespace

// Success is told by an empty error, not by the returned value: after a bad option the result
// still holds what was read before it. Callers need to look at error before using the rest.
CommandLine ParseCommandLine(int argc, const char* const* argv, std::string& error) {
    error.clear();
    CommandLine o;
    Reader in(argc, argv, error);
    while (in.Next()) {
        if (in.option() == "--help" || in.option() == "-h") {
            o.help = true;
            break;
        }
        if (!ReadOption(in, o)) return o;
    }
    // The run ends at --quit-after, so a screenshot due later would never be taken.
    for (const ScreenshotAt& shot : o.screenshots) {
        // Checked after the loop so that the two options may come in either order. A negative
        // quitAfter means no end, and help skips the check. With --quit-after 5 a screenshot at 5
        // passes and one at 5.1 is refused; the small margin absorbs rounding.
        if (!o.help && o.quitAfter >= 0 && shot.at > o.quitAfter + 1e-6) {
            error = Cat("--screenshot at ", shot.at, " s comes after --quit-after ", o.quitAfter,
                        " s and would never be taken");
            break;
        }
    }
    return o;
}

namespace {

// Every option once, for --help and the manual page alike, so the two cannot drift apart. The
// parser above is the other half; a test holds each form here against it.
constexpr OptionHelp kOptions[] = {
    {"--headless", "", "no window or sound device; fixed 1/60 s steps as fast as the machine goes"},
    {"--scene", "NAME", "start in that scene instead of the first one of the build"},
    {"--quit-after", "S", "stop after S seconds of run time (0 to 1000000)"},
    {"--trace", "FILE",
     "write scene loads, log lines, sounds, toasts, links, settings and templates as JSON lines"},
    {"--screenshot", "S=FILE.png",
     "save the drawn frame at run time S, at most --quit-after (repeatable)"},
    {"--tap", "S=X,Y | S=@Name",
     "a tap at run time S, in canvas units from the centre with y up, or on an object "
     "(repeatable)"},
    {"--drag", "S=X1,Y1:X2,Y2:D", "a drag over D seconds; either end may be @Name (repeatable)"},
    {"--settings-dir", "DIR", "where stored settings live (default: the user's config folder)"},
    {"--pictures-dir", "DIR", "where screenshots are saved (default: the user's picture folder)"},
    {"--data-dir", "DIR", "where the album's cards are kept (default: the user's data folder)"},
    {"--setting", "KEY=VALUE",
     "store an integer setting (-2147483648 to 2147483647) before the first scene (repeatable)"},
    {"--content-dir", "DIR", "load content from DIR instead of the installed content"},
    {"--ad-no-fill", "", "the desktop's test ad network fills no ad in this run"},
    {"--ad-error-code", "N",
     "the test ad network fails every load in this run with error code N (from 0)"},
    {"--ad-latency-ms", "N",
     "the test ad network answers every load after N ms (0 to 60000; default 300)"},
    {"--developer", "",
     "also offer the developers' pages (the ad test panel) to --scene, where the content has "
     "them"},
    {"--window", "WxH",
     "window size, 64 to 16384 each way (default: 540x960, or smaller to fit the screen; "
     "headless runs always 540x960)"},
    {"--fullscreen", "", "fill the screen (F11 switches while playing)"},
    {"--seed", "N", "seed of the game's random numbers (0 to 4294967295)"},
    {"--autoplay", "[SEED]", "a bot plays the game round after round, as a child does"},
    {"--mischief", "[SEED]",
     "autoplay with random taps, drags and back presses on every other round, the first "
     "included"},
    {"--rounds", "N",
     "with autoplay: stop after N rounds (exit code 0); a scene the bot cannot leave in 60 s "
     "stops it with exit code 3"},
    {"--help", "", "these options, and exit"},
};

constexpr std::string_view kRunTimeNote =
    "Run time counts the frames' steps since start, 1/60 s each when headless; the game's time "
    "scale does not slow or stop it, so a frozen game still quits on time.";

// `text` broken into lines of at most `width` characters at spaces, each after `indent`.
std::string Wrapped(std::string_view text, size_t width, std::string_view indent) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t space = text.find(' ', at);
        if (space == std::string_view::npos) space = text.size();
        const std::string_view word = text.substr(at, space - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += std::string(indent) + line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        at = space + 1;
    }
    if (!line.empty()) out += std::string(indent) + line + "\n";
    return out;
}

std::string Form(const OptionHelp& option) {
    std::string form(option.name);
    if (!option.argument.empty()) form += " " + std::string(option.argument);
    return form;
}

// roff treats a leading dot or quote as a request and a backslash as an escape; a hyphen is
// written \- so that it is kept as one in a search and a copy.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::span<const OptionHelp> CommandLineOptions() {
    return kOptions;
}

std::string CommandLineUsage(std::string_view program) {
    // The meanings start in one column after the longest form, and wrap within 80 characters.
    constexpr size_t kColumn = 27, kWidth = 80;
    std::string out = "usage: " + std::string(program) + " [options]\n";
    for (const OptionHelp& option : kOptions) {
        std::string form = "  " + Form(option);
        std::string meaning = Wrapped(option.meaning, kWidth - kColumn, std::string(kColumn, ' '));
        if (form.size() + 1 <= kColumn) {
            meaning.replace(0, form.size(), form);
        } else {
            meaning.insert(0, form + "\n");
        }
        out += meaning;
    }
    return out + Wrapped(kRunTimeNote, kWidth, "");
}

std::string CommandLineManPage(std::string_view program, std::string_view title,
                               std::string_view summary, std::string_view date) {
    std::string upper(program);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string out = ".TH " + upper + " 6 \"" + std::string(date) + "\" \"" + std::string(title) +
                      "\" \"Games\"\n";
    out += ".SH NAME\n" + Roff(program) + " \\- " + Roff(summary) + "\n";
    out += ".SH SYNOPSIS\n.B " + Roff(program) + "\n[\\fIoptions\\fR]\n";
    out += ".SH DESCRIPTION\n" + Roff(title) +
           " opens in a window and is played with the mouse or a touch screen. No reading is "
           "needed to play; every link out of the game waits behind a question for a grown-up. "
           "Escape works as a phone's back key and F11 switches to the whole screen.\n";
    out += ".SH OPTIONS\n";
    for (const OptionHelp& option : kOptions) {
        out += ".TP\n\\fB" + Roff(option.name) + "\\fR";
        if (!option.argument.empty()) out += " \\fI" + Roff(option.argument) + "\\fR";
        out += "\n" + Roff(option.meaning) + "\n";
    }
    out += ".PP\n" + Roff(kRunTimeNote) + "\n";
    out +=
        ".SH EXIT STATUS\n0 when the game ends normally, 2 for a bad option (with one line "
        "saying why), 3 when the bot cannot go on.\n";
    out += ".SH FILES\n.TP\n\\fI~/.config/" + Roff(title) +
           "/settings.json\\fR\nthe stored settings (under \\fB$XDG_CONFIG_HOME\\fR when it is "
           "set)\n.TP\n\\fI~/Pictures/" +
           Roff(title) +
           "/\\fR\nthe photos taken with the camera button\n.TP\n\\fI~/.local/share/" +
           Roff(title) + "/Album/\\fR\nthe album's cards of the candies made (under " +
           "\\fB$XDG_DATA_HOME\\fR when it is set)\n";
    return out;
}

}  // namespace vz
