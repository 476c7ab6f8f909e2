// The card a decorated candy leaves in the album as the child moves on: its choices, the pieces
// on it, and its pictures as they are shown, fitted onto the card. Drawn and written by the
// run's AlbumKeeper, off the frame.
#pragma once

#include "game/state/AlbumKeeper.h"

namespace vz {

class GameObject;
class World;

// What the candy shows, placed on a card: every shown picture inside `candy`, back to front,
// fitted to the card with a margin. `stick` and `candyPicture` are the choices' own pictures,
// not pieces.
CardToKeep CardOf(const GameObject& candy, const GameObject* stick, const GameObject* candyPicture);

// Hands the candy's card to the run's keeper.
void KeepInAlbum(World& world, const GameObject& candy, const GameObject* stick,
                 const GameObject* candyPicture);

}  // namespace vz
