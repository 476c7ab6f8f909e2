// The album's strategy: a plan of looks, each rolled once a visit, then home or a card's round.
#include "game/autoplay/AlbumStrategy.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Bot.h"
#include "game/autoplay/Plan.h"
#include "game/state/Names.h"

namespace vz {
namespace {

// Moves that need the large view, or a card in it, are made as nothing when it is not there:
// the plan goes on instead of waiting for what this visit will not show.
bool LargeShown(Bot& bot) {
    return bot.Find("Large View") != nullptr;
}

// One of the pictures in view, a different one each visit.
bool OpenAPicture(Bot& bot) {
    int count = 0;
    while (bot.Find(Cat("Picture ", count + 1))) ++count;
    if (count == 0) return true;  // an empty album
    if (bot.Note("picture") == 0) bot.SetNote("picture", 1 + bot.Random(count));
    const int first = int(bot.Note("picture"));
    for (int k = 0; k < count; ++k) {
        const std::string name = Cat("Picture ", (first - 1 + k) % count + 1);
        if (bot.CanTouch(name)) return bot.Tap(name);
    }
    return false;
}

bool PlayCardAgain(Bot& bot) {
    if (!LargeShown(bot) || !bot.Find("Large View/Play Again")) return true;  // a photo
    if (!bot.Tap("Large View/Play Again")) return false;
    bot.SetNote("playing again", 1);
    return true;
}

// Leaves the large view and the album, unless a card's round is on its way.
bool LeaveAlbum(Bot& bot) {
    if (bot.Note("playing again") > 0) return true;
    if (LargeShown(bot)) return bot.Tap("Large View/Photo/Close");
    return bot.Tap("Home");
}

void LookThroughAlbum(Bot& bot) {
    // The grown-ups' gate (behind the bin): a child can only close it.
    if (bot.Find("Parental Gate/Gate")) {
        bot.Tap("Parental Gate/Gate/Panel/Cancel");
        return;
    }
    static const std::vector<Move> moves = {
        {"look", 1,
         [](Bot& b) {
             b.Pause(1.0);  // the thumbnails come
             return true;
         }},
        {"scroll", 0.5,
         [](Bot& b) { return !b.Find("Picture 7") || b.Drag("Viewport", {}, 0.4, {{0, 320}}); }},
        {"open", 0.9, OpenAPicture},
        {"swipe", 0.7,
         [](Bot& b) { return !LargeShown(b) || b.Drag("Photo", {}, 0.25, {{-260, 0}}); }},
        {"next", 0.5, [](Bot& b) { return !LargeShown(b) || b.Tap("Large View/Next"); }},
        {"bin", 0.15, [](Bot& b) { return !LargeShown(b) || b.Tap("Large View/Delete"); }},
        {"again", 0.35, PlayCardAgain},
        {"close", 1, LeaveAlbum},
        {"home", 1, LeaveAlbum},
    };
    Plan(bot, moves);
}

}  // namespace

void AddAlbumStrategy(Bot& bot) {
    bot.AddStrategy(SceneName::kAlbum, LookThroughAlbum);
}

}  // namespace vz
