// How the bot looks through the album: a scroll, a picture or two large, a swipe, sometimes the
// bin (whose grown-ups' gate a child can only close) and sometimes a card played again.
#pragma once

namespace vz {

class Bot;

void AddAlbumStrategy(Bot& bot);

}  // namespace vz
