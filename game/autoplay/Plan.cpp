// The bot's plans: one move a call, the step kept in the scene's notes.
#include "game/autoplay/Plan.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Bot.h"

namespace vz {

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
            const std::string since = Cat("waiting ", step);
            if (bot.Note(since) == 0) bot.SetNote(since, bot.sceneTime());
            if (!move.act(bot)) {
                // A move the scene does not offer now (a tool bar that went with its piece) is
                // let go; one the scene needs waits until the bot gives up on the scene.
                if (move.chance < 1 && bot.sceneTime() - bot.Note(since) > 5)
                    bot.SetNote("step", step + 1);
                return;
            }
            bot.SetNote(Cat(move.name, " at"), bot.sceneTime());
        }
        bot.SetNote("step", step + 1);
        if (bot.Note(rolled) > 0) return;  // one gesture a call
    }
}

}  // namespace vz
