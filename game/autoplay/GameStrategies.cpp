// The bot's strategies. Each scene's is a plan of moves taken in order, each with its chance
// (rolled once a scene), as a child plays it: what lies over the scene (the photo, a dialog)
// is answered first, whoever opened it, and a move that cannot be made yet waits for what it
// needs to show.
#include "game/autoplay/GameStrategies.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Bot.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AlbumStrategy.h"
#include "game/autoplay/Plan.h"
#include "game/state/Names.h"

namespace vz {
namespace {

// Seconds since the named move was made, or a long time when it was not.
double Since(Bot& bot, const char* move) {
    const double at = bot.Note(Cat(move, " at"));
    return at > 0 ? bot.sceneTime() - at : 1e9;
}

// The dialogs a scene may show, and how likely a "yes" is: leaving the game is never answered
// yes (the store's "yes" meets the grown-ups' gate).
struct DialogAnswer {
    const char* dialog;
    double yes;
};
constexpr DialogAnswer kDialogs[] = {
    {"Home Dialog", 0.2}, {"Restart Dialog", 0.4}, {"Exit Dialog", 0}, {"Rate Dialog", 0.5}};

constexpr const char* kGate = "Parental Gate/Gate";
constexpr const char* kGatePanel = "Parental Gate/Gate/Panel/";

// The sum a grown-up reads on the gate ("27 + 45 = ?"), worked out as they would; false when
// the text is no sum of two whole numbers.
bool ReadSum(const std::string& text, long& answer) {
    long a = 0, b = 0;
    char op = 0;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    auto number = [&](long& n) {
        skip();
        const size_t start = i;
        n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') n = n * 10 + (text[i++] - '0');
        return i > start;
    };
    if (!number(a)) return false;
    skip();
    if (i >= text.size()) return false;
    op = text[i++];
    if (!number(b)) return false;
    switch (op) {
        case '+':
            answer = a + b;
            return true;
        case '-':
            answer = a - b;
            return true;
        case 'x':
        case '*':
            answer = a * b;
            return true;
        default:
            return false;
    }
}

// The text of the Text on `path` or on its first child that has one.
std::string TextOf(Bot& bot, const std::string& path) {
    GameObject* object = bot.Find(path);
    if (!object) return {};
    if (auto* t = object->GetComponentInChildren<Text>()) return t->text;
    return {};
}

// The key of the gate's pad that shows `digit`, found by its label as a parent reads it.
std::string KeyFor(Bot& bot, char digit) {
    for (int d = 0; d <= 9; ++d) {
        const std::string key = Cat(kGatePanel, "Pad/Key ", d);
        if (TextOf(bot, key) == std::string(1, digit)) return key;
    }
    return {};
}

// The grown-ups' gate, answered from what it shows: the sum read off the screen and typed on
// the pad, mostly right (a grown-up), sometimes wrong (a child guessing), sometimes closed with
// its cross. While the gates are shut after a miss it shows only the seconds left: the grown-up
// closes it and comes back later.
bool Gate(Bot& bot) {
    if (!bot.Find(kGate)) {
        for (const char* note : {"gate", "gate number", "gate typed"}) bot.SetNote(note, 0);
        return false;
    }
    long answer = 0;
    const std::string question = TextOf(bot, Cat(kGatePanel, "Question"));
    if (!ReadSum(question, answer)) {
        bot.WaitFor("the gate to close");
        if (bot.Find(Cat(kGatePanel, "Countdown")) && bot.Tap(Cat(kGatePanel, "Cancel")))
            bot.Pause(0.5);
        return true;
    }
    if (bot.Note("gate") == 0) bot.SetNote("gate", 1 + bot.Random(10));  // 1-6 right, 7-9 wrong
    const int plan = int(bot.Note("gate"));
    if (plan == 10) {
        bot.Tap(Cat(kGatePanel, "Cancel"));
        return true;
    }
    if (bot.Note("gate number") == 0) {
        long number = answer;
        if (plan > 6) {  // a guess near the sum, as many digits long
            number = answer + 1 + bot.Random(40);
            if (number > 999) number = answer - 1 - bot.Random(40);
        }
        bot.SetNote("gate number", double(number));
    }
    const std::string digits = std::to_string(long(bot.Note("gate number")));
    const size_t typed = size_t(bot.Note("gate typed"));
    if (typed >= digits.size()) return true;  // the gate is about to close
    const std::string key = KeyFor(bot, digits[typed]);
    if (key.empty()) {
        bot.WaitFor(Cat("a key for ", digits[typed], " on the gate's pad"));
        return true;
    }
    // The answer is given with its last digit (a wrong one may end the gate sooner).
    const bool last = typed + 1 == digits.size();
    if (bot.Tap(key)) {
        if (typed == 0 && plan > 6) bot.GateAnswered(false);
        if (last && plan <= 6) bot.GateAnswered(true);
        bot.SetNote("gate typed", double(typed + 1));
    }
    return true;
}

// The more-games panel: a look down its list, sometimes a game (the gate asks first), then
// its cross.
bool MoreGames(Bot& bot) {
    if (!bot.Find("More Games/Panel")) return false;
    if (bot.Note("more games") == 0) bot.SetNote("more games", 1 + bot.Random(4));
    const int plan = int(bot.Note("more games"));
    if (plan >= 2 && bot.Note("more games scrolled") == 0) {
        const float by = plan == 2 ? 240.0f : -240.0f;
        if (bot.Drag("More Games/Panel/Viewport", {}, 0.5, {{0, by}}))
            bot.SetNote("more games scrolled", 1);
        return true;
    }
    if (plan >= 3 && bot.Note("more games chose") == 0) {
        for (int k = 1; k <= 4; ++k) {
            if (bot.CanTouch(Cat("More Games/Panel/Viewport/List/Game ", k))) {
                bot.Tap(Cat("More Games/Panel/Viewport/List/Game ", k));
                bot.SetNote("more games chose", 1);
                return true;
            }
        }
    }
    if (bot.Tap("More Games/Panel/Close")) {
        bot.SetNote("more games", 0);
        bot.SetNote("more games scrolled", 0);
        bot.SetNote("more games chose", 0);
    }
    return true;
}

// Answers what lies over the scene; true while something does.
bool Overlays(Bot& bot) {
    if (Gate(bot)) return true;
    if (bot.Find("Screenshot Panel/Stuff")) {
        bot.Tap("Screenshot Panel/Stuff/Photo/Close");
        return true;
    }
    // A first run asks to accept the privacy policy; now and then its policy is read first.
    if (bot.Find("Privacy Dialog")) {
        if (bot.Note("policy") == 0) bot.SetNote("policy", bot.Chance(0.3) ? 1 : -1);
        if (bot.Note("policy") > 0) {
            if (bot.Tap("Privacy Dialog/Panel/Policy")) bot.SetNote("policy", -1);
        } else {
            bot.Tap("Privacy Dialog/Panel/Accept");
        }
        return true;
    }
    if (MoreGames(bot)) return true;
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
        // A look at the album now and then; a visit after it comes back here.
        {"album", 0.25, [](Bot& b) { return b.Tap("Album Button"); }},
        {"more games", 0.35, [](Bot& b) { return b.Tap("More Games Button"); }},
        {"rate", 0.25, [](Bot& b) { return b.Tap("Rate Button"); }},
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
    static const char* const kItems[] = {"Music", "Sound",   "Camera", "Camera",
                                         "Home",  "Restart", "Rate",   "Like"};
    const char* item = kItems[bot.Random(int(std::size(kItems)))];
    return bot.Tap(Cat("Settings Button/", item));
}

constexpr const char* kNextButton = "Settings Button/Next Button";

bool InBuild(Bot& bot, const char* scene) {
    const auto& scenes = bot.world().buildList();
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// The next button of a play scene, once the settings menu is closed; `endsRound` when it
// leads to a new round.
bool Next(Bot& bot, bool endsRound) {
    if (bot.CanTouch("Settings Button/Camera")) {
        bot.Tap("Settings Button");
        return false;
    }
    if (!bot.Tap(kNextButton)) return false;
    if (endsRound) bot.FinishRound();
    return true;
}

bool NextRound(Bot& bot) {
    return Next(bot, true);
}

// Circles round the machine's pan, in canvas units: the stick winds the candy on as it moves.
std::vector<glm::vec2> Winding() {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 5 * 16; ++i) {
        const float a = float(i) * 6.2831853f / 16;
        points.emplace_back(30 * std::cos(a), 20 * std::sin(a));
    }
    return points;
}

bool WindCandy(Bot& bot) {
    return bot.Drag(ObjectName::kCandyStick, {"Machine Trigger"}, 10, Winding());
}

// The bowl slides in and only then can be carried: a finger waits until it has stood still a
// moment, and carries it once.
bool CarryBowl(Bot& bot) {
    if (!bot.Settled(ObjectName::kBowl, 0.3)) {
        bot.WaitFor("the bowl to settle");
        return false;
    }
    return bot.Drag(ObjectName::kBowl, {"Machine Trigger"}, 1);
}

void Making(Bot& bot) {
    if (Overlays(bot)) return;
    static const std::vector<Move> moves = {
        {"bowl", 1, CarryBowl},
        {"on", 1,
         [](Bot& b) {
             if (b.Tap("On Button")) return true;
             // The bowl did not pour (another finger was quicker, or took it away): it is back
             // where it waits, still and full, and is carried again.
             if (Since(b, "bowl") > 6 && CarryBowl(b)) b.SetNote("bowl at", b.sceneTime());
             return false;
         }},
        {"off", 0.3, [](Bot& b) { return b.Tap("Off Button"); }},
        {"on again", 1, [](Bot& b) { return Since(b, "off") > 1e8 || b.Tap("On Button"); }},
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
             // Without the decoration scene the loading scene goes home: a round ends here.
             if (Next(b, !InBuild(b, SceneName::kDecoration))) return true;
             // A candy not yet full: wind again.
             if (Since(b, "wind") > 13 && Since(b, "rewind") > 13 && WindCandy(b))
                 b.SetNote("rewind at", b.sceneTime());
             return false;
         }},
    };
    Plan(bot, moves);
}

constexpr const char* kThumbs = "Sub Item Bar/Viewport/Grid/";

// A thumbnail of the open category, the same one until it is taken: the first is left out,
// as it takes the last piece back (the undo move presses it).
bool ChooseThumb(Bot& bot, const std::string& category) {
    const std::string key = "thumb " + category;
    if (bot.Note(key) == 0) {
        std::vector<int> shown;  // the bar scrolls: only those in view take a tap
        for (int k = 2; bot.Find(Cat(kThumbs, k)); ++k) {
            if (bot.CanTouch(Cat(kThumbs, k))) shown.push_back(k);
        }
        if (shown.empty()) return false;  // the bar has not filled yet
        bot.SetNote(key, shown[size_t(bot.Random(int(shown.size())))]);
    }
    return bot.Tap(Cat(kThumbs, int(bot.Note(key))));
}

// The tool bar shows for a piece just put on or touched; a category without pieces has none.
bool UseTool(Bot& bot, const char* tool) {
    return !bot.Find("Tool Bar") || bot.Tap(Cat("Tool Bar/", tool));
}

// Every category opened in turn; a piece put on from each, and turned, zoomed, dragged,
// deleted or taken back with the undo thumbnail, each by chance.
std::vector<Move> DecorationMoves() {
    std::vector<Move> moves;
    for (const char* category : {"Faces", "Bows", "Stickers", "Toppings"}) {
        const std::string name = category;
        const std::string piece = "-" + name;
        auto placed = [name, piece](Bot& b) { return Cat(int(b.Note("thumb " + name)), piece); };
        moves.push_back({category, 1, [name](Bot& b) { return b.Tap("Categories/" + name); }});
        // A look along the bar, one way or the other, before a choice.
        moves.push_back({"scroll", 0.4, [](Bot& b) {
                             const float by = b.Chance(0.5) ? 260.0f : -260.0f;
                             return b.Drag("Sub Item Bar/Viewport", {}, 0.5, {{by, 0}});
                         }});
        moves.push_back({"thumb", 1, [name](Bot& b) { return ChooseThumb(b, name); }});
        for (const char* tool : {"Rotate Left", "Rotate Right", "Zoom In", "Zoom Out"}) {
            moves.push_back({tool, 0.35, [tool](Bot& b) { return UseTool(b, tool); }});
        }
        moves.push_back({"drag", 0.6, [placed](Bot& b) {
                             if (!b.Find(placed(b))) return true;  // a face: no piece of its own
                             const glm::vec2 by(float(b.Random(5) - 2) * 30,
                                                float(b.Random(5) - 2) * 30);
                             return b.Drag(placed(b), {}, 0.6, {by});
                         }});
        moves.push_back({"delete", 0.15, [](Bot& b) { return UseTool(b, "Delete"); }});
        if (name == "Stickers" || name == "Toppings")
            moves.push_back({"undo", 0.3, [](Bot& b) { return b.Tap(Cat(kThumbs, 1)); }});
    }
    moves.push_back({"menu", 0.3, SettingsMenu});
    moves.push_back({"next", 1, [](Bot& b) { return Next(b, false); }});
    return moves;
}

void Decoration(Bot& bot) {
    if (Overlays(bot)) return;
    static const std::vector<Move> moves = DecorationMoves();
    Plan(bot, moves);
}

// Bites all over the candy until it is eaten; then, from the final menu, sometimes a photo or
// the home dialog, and the next button to a new round.
void Eating(Bot& bot) {
    if (Overlays(bot)) return;
    static const std::vector<Move> moves = {
        {"bite", 1,
         [](Bot& b) {
             if (b.CanTouch(kNextButton)) return true;  // eaten
             const glm::vec2 offset(float(b.Random(7) - 3) * 40, float(b.Random(7) - 3) * 40);
             b.TapNear("Eat Area", offset, "Final Cotton Candy/Candy");
             return false;
         }},
        {"photo", 0.3, [](Bot& b) { return b.Tap("Final Menu/Content/Camera"); }},
        {"like", 0.2, [](Bot& b) { return b.Tap("Final Menu/Content/Like"); }},
        {"rate", 0.2, [](Bot& b) { return b.Tap("Final Menu/Content/Rate"); }},
        {"home", 0.15, [](Bot& b) { return b.Tap("Final Menu/Content/Home"); }},
        {"menu", 0.3, SettingsMenu},
        {"next", 1, NextRound},
    };
    Plan(bot, moves);
}

// The finished food on show: a look, sometimes the menu, and on to a new round.
void Dressing(Bot& bot) {
    if (Overlays(bot)) return;
    static const std::vector<Move> moves = {
        {"menu", 0.3, SettingsMenu},
        {"next", 1, NextRound},
    };
    Plan(bot, moves);
}

void WaitFor(Bot& bot, const char* what) {
    bot.WaitFor(what);
}

}  // namespace

void AddGameStrategies(Bot& bot) {
    for (const char* scene :
         {SceneName::kMainMenu, SceneName::kSelection, SceneName::kSelectionNoSpaces})
        bot.AddRoundStart(scene);
    // Leaving the game ends the run; the gate is the strategy's to answer, read from its
    // question, so that a link that opens can be held to the answer that let it.
    for (const char* path : {"Exit Dialog/Panel/Yes", kGate}) bot.Avoid(path);
    for (const char* path : {"Play Button", kNextButton}) bot.AddWayForward(path);
    for (const char* path :
         {"Parental Gate", "Screenshot Panel", "Privacy Dialog", "More Games", "Home Dialog",
          "Restart Dialog", "Exit Dialog", "Rate Dialog", "Settings Button", "Test Full Screen Ad",
          // The stick stands in the machine while its candy grows over the machine's buttons.
          ObjectName::kCandyStick,
          // The album's one picture shown large, over the grid it was opened from.
          "Large View"})
        bot.AddCover(path);
    bot.SetFingerPicture("GameImages/Help/Hand");
    bot.AddStrategy(SceneName::kSplash, [](Bot& b) { WaitFor(b, "the splash to hand over"); });
    bot.AddStrategy(SceneName::kLoading, [](Bot& b) { WaitFor(b, "the loading to end"); });
    bot.AddStrategy(SceneName::kMainMenu, MainMenu);
    for (const char* flavors :
         {SceneName::kFlavorSelection, SceneName::kSelection, SceneName::kSelectionNoSpaces})
        bot.AddStrategy(flavors, Selection("Flavor", 6));
    bot.AddStrategy(SceneName::kStickSelection, Selection("Stick", 6));
    bot.AddStrategy(SceneName::kShapeSelection, Selection("Shape", 4));
    bot.AddStrategy(SceneName::kMaking, Making);
    bot.AddStrategy(SceneName::kDecoration, Decoration);
    bot.AddStrategy(SceneName::kEating, Eating);
    bot.AddStrategy(SceneName::kDressing, Dressing);
    AddAlbumStrategy(bot);
}

}  // namespace vz
