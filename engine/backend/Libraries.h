// SDL_image and SDL_ttf are opened when first called rather than linked: with the libraries
// they bring (tiff, webp, harfbuzz...) they were a good part of the start-up, and the first frame
// of a later start needs neither (its pictures come from the raster cache, the splash shows no
// text).
// Their calls keep the libraries' own names and signatures (Libraries.cpp answers them); where
// one cannot be opened its calls fail as its own failures do, with SDL's error saying why.
#pragma once

namespace vz::backend {

// Opens both now, from any thread, so that no frame waits for them later: the App does it
// on a thread of its own once the first frame is shown. Each is opened once per process.
void OpenLibraries();

}  // namespace vz::backend
