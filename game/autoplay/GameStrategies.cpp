// The bot's strategies. Each scene's is a plan of moves taken in order, each with its chance
// (rolled once a scene), as a child plays it: what lies over the scene (the photo, a dialog)
// is answered first, whoever opened it, and a move that cannot be made yet waits for what it
// needs to show.
#include "game/autoplay/GameStrategies.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Bot.h"
#include "game/state/Names.h"

namespace vz {
namespace {

struct Move {
    const char* name;
    double chance;
    std::function<bool(Bot&)> act;  // true once the move is made
};

// The plan's next move, one a call; the step and whether a move is taken live in the scene's
// notes, so a scene shown again (a restart) plays its plan from the start.
void Plan(Bot& bot, const std::vector<Move>& moves) {
    for (;;) {
        const int step = int(bot.Note("step"));
        if (step >= int(moves.size())) {
            bot.WaitFor("the scene to move on");
            // The last move leaves the scene; a tap that missed (the button was not ready for
            // it) is made again.
            if (bot.sceneTime() - bot.Note(Cat(moves.back().name, " at")) > 4)
                bot.SetNote("step", double(moves.size() - 1));
            return;
        }
        const Move& move = moves[size_t(step)];
        const std::string rolled = Cat("rolled ", step);
        if (bot.Note(rolled) == 0) bot.SetNote(rolled, bot.Chance(move.chance) ? 1 : -1);
        if (bot.Note(rolled) > 0) {
            if (!move.act(bot)) return;
            bot.SetNote(Cat(move.name, " at"), bot.sceneTime());
        }
        bot.SetNote("step", step + 1);
        if (bot.Note(rolled) > 0) return;  // one gesture a call
    }
}

// Seconds since the named move was made, or a long time when it was not.
double Since(Bot& bot, const char* move) {
    const double at = bot.Note(Cat(move, " at"));
    return at > 0 ? bot.sceneTime() - at : 1e9;
}

// The dialogs a scene may show, and how likely a "yes" is: leaving the game and opening the
// store are never answered yes.
struct DialogAnswer {
    const char* dialog;
    double yes;
};
constexpr DialogAnswer kDialogs[] = {
    {"Home Dialog", 0.2}, {"Restart Dialog", 0.4}, {"Exit Dialog", 0}, {"Rate Dialog", 0}};

// Answers what lies over the scene; true while something does.
bool Overlays(Bot& bot) {
    if (bot.Find("Screenshot Panel/Stuff")) {
        bot.Tap("Screenshot Panel/Stuff/Photo/Close");
        return true;
    }
    for (const DialogAnswer& d : kDialogs) {
        if (!bot.Find(d.dialog)) continue;
        const std::string key = Cat("answer ", d.dialog);
        if (bot.Note(key) == 0) bot.SetNote(key, bot.Chance(d.yes) ? 1 : -1);
        bot.Tap(Cat(d.dialog, "/Panel/", bot.Note(key) > 0 ? "Yes" : "No"));
        return true;
    }
    for (const DialogAnswer& d : kDialogs) bot.SetNote(Cat("answer ", d.dialog), 0);
    return false;
}

bool BackKey(Bot& bot) {
    bot.Back();
    bot.Pause(0.5);
    return true;
}

// Taps one of `count` choices named "<prefix> N", the same one until it is taken.
bool Choose(Bot& bot, const char* prefix, int count) {
    if (bot.Note("choice") == 0) bot.SetNote("choice", 1 + bot.Random(count));
    return bot.Tap(Cat(prefix, " ", int(bot.Note("choice"))));
}

void MainMenu(Bot& bot) {
    if (Overlays(bot)) return;
    static const std::vector<Move> moves = {
        {"music", 0.3, [](Bot& b) { return b.Tap("Music Button"); }},
        {"sound", 0.3, [](Bot& b) { return b.Tap("Sound Button"); }},
        {"back", 0.3, BackKey},  // the exit dialog, answered no
        {"music again", 0.3, [](Bot& b) { return b.Tap("Music Button"); }},
        {"sound again", 0.3, [](Bot& b) { return b.Tap("Sound Button"); }},
        {"play", 1, [](Bot& b) { return b.Tap("Play Button"); }},
    };
    Plan(bot, moves);
}

std::function<void(Bot&)> Selection(const char* prefix, int count) {
    return [prefix, count](Bot& bot) {
        if (Overlays(bot)) return;
        const std::vector<Move> moves = {
            {"back", 0.15, BackKey},  // the home dialog
            {"choose", 1, [&](Bot& b) { return Choose(b, prefix, count); }},
        };
        Plan(bot, moves);
    };
}

// The settings menu of a play scene: opened, then one of its buttons; home and restart ask
// first, the camera shows its photo.
bool SettingsMenu(Bot& bot) {
    if (!bot.CanTouch("Settings Button/Camera")) {
        // The menu takes a moment to slide out: one tap, then a look.
        if (Since(bot, "gear") > 1.5 && bot.Tap("Settings Button"))
            bot.SetNote("gear at", bot.sceneTime());
        return false;
    }
    static const char* const kItems[] = {"Music", "Sound", "Camera", "Camera", "Home", "Restart"};
    const char* item = kItems[bot.Random(int(std::size(kItems)))];
    return bot.Tap(Cat("Settings Button/", item));
}

// Circles round the machine's pan, in canvas units: the stick winds the candy on as it moves.
std::vector<glm::vec2> Winding() {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 5 * 16; ++i) {
        const float a = float(i) * 6.2831853f / 16;
        points.push_back({30 * std::cos(a), 20 * std::sin(a)});
    }
    return points;
}

bool WindCandy(Bot& bot) {
    return bot.Drag(ObjectName::kCandyStick, {"Machine Trigger"}, 10, Winding());
}

bool CarryBowl(Bot& bot) {
    return bot.Drag(ObjectName::kBowl, {"Machine Trigger"}, 1);
}

void Making(Bot& bot) {
    if (Overlays(bot)) return;
    static const std::vector<Move> moves = {
        {"bowl", 1, CarryBowl},
        {"on", 1,
         [](Bot& b) {
             if (b.Tap("On Button")) return true;
             // The bowl did not pour (another finger was quicker): carry it again.
             if (Since(b, "bowl") > 8) CarryBowl(b);
             return false;
         }},
        {"wind", 1,
         [](Bot& b) {
             // The stick swings in once the candy has formed.
             if (Since(b, "on") < 3) return false;
             return WindCandy(b);
         }},
        {"back", 0.2, BackKey},  // the home dialog
        {"menu", 0.5, SettingsMenu},
        {"next", 1,
         [](Bot& b) {
             if (b.CanTouch("Settings Button/Camera")) {
                 b.Tap("Settings Button");  // closes the menu
                 return false;
             }
             if (b.Tap("Settings Button/Next Button")) {
                 b.FinishRound();
                 return true;
             }
             // A candy not yet full: wind again.
             if (Since(b, "wind") > 13 && Since(b, "rewind") > 13 && WindCandy(b))
                 b.SetNote("rewind at", b.sceneTime());
             return false;
         }},
    };
    Plan(bot, moves);
}

void WaitFor(Bot& bot, const char* what) {
    bot.WaitFor(what);
}

}  // namespace

void AddGameStrategies(Bot& bot) {
    bot.SetHomeScene(SceneName::kMainMenu);
    for (const char* path : {"Exit Dialog/Panel/Yes", "Rate Dialog/Panel/Yes", "More Games Button",
                             "Rate Button", "Settings Button/Rate", "Settings Button/Like"})
        bot.Avoid(path);
    bot.AddStrategy(SceneName::kSplash, [](Bot& b) { WaitFor(b, "the splash to hand over"); });
    bot.AddStrategy(SceneName::kLoading, [](Bot& b) { WaitFor(b, "the loading to end"); });
    bot.AddStrategy(SceneName::kMainMenu, MainMenu);
    bot.AddStrategy(SceneName::kFlavorSelection, Selection("Flavor", 6));
    bot.AddStrategy(SceneName::kStickSelection, Selection("Stick", 6));
    bot.AddStrategy(SceneName::kShapeSelection, Selection("Shape", 4));
    bot.AddStrategy(SceneName::kMaking, Making);
}

}  // namespace vz
