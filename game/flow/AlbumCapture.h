// The card a decorated candy leaves in the album as the child moves on: what it carries (the
// run's DecoratedCandy record), and its pictures as they are shown, fitted onto the card. Drawn
// and written by the run's AlbumKeeper, off the frame.
#pragma once

#include "game/state/AlbumKeeper.h"

namespace vz {

class GameObject;
class World;

// The candy's card: what the run's record says it carries, and every picture shown inside
// `candy`, back to front, fitted to the card with a margin.
CardToKeep CardOf(const GameObject& candy);

// Hands the candy's card to the run's keeper.
void KeepInAlbum(World& world, const GameObject& candy);

}  // namespace vz
