// SDL_image, SDL_ttf and SDL_mixer are opened when first called rather than linked: with the
// forty-odd libraries they bring (fluidsynth, jack, tiff, webp, harfbuzz...) they were a good
// part of the start-up, and the first frame of a later start needs none of them (its pictures
// come from the raster cache, the splash shows no text and the sound device opens beside it).
// Their calls keep the libraries' own names and signatures (Libraries.cpp answers them); where
// one cannot be opened its calls fail as its own failures do, with SDL's error saying why.
#pragma once

namespace vz::backend {

// Opens all three now, from any thread, so that no frame waits for them later: the App does it
// on a thread of its own once the first frame is shown. Each is opened once per process.
void OpenLibraries();

}  // namespace vz::backend
