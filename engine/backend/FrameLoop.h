// Who drives the frames. On the desktop the App's own loop does, sleeping to its frame rate; in
// a browser the page must get control back between frames, so the page's timer calls the frame
// instead and the loop never returns.
#pragma once

#include <functional>

namespace vz::backend {

// Calls `frame` until it returns false. In a browser this returns at once the first time (the
// rest of the caller does not run) and the frames go on from the page's timer, 60 a second;
// when they end, the page is told (Module.gameEnded in web/shell.html).
void RunFrames(std::function<bool()> frame);

// True where the host paces the frames, so the loop must not sleep for them.
bool HostPacesFrames();

}  // namespace vz::backend
