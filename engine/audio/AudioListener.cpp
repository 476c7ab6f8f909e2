// AudioListener.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioServer.h"

namespace vz {
namespace {
// Keeps one process-wide flag and passes only its changes on to the current server, so repeating a
// value does nothing.
bool gPaused = false;
}  // namespace

void AudioListener::SetPause(bool pause) {
    if (pause == gPaused) return;
    gPaused = pause;
    AudioServer& server = AudioServer::Current();
    if (pause)
        server.PauseAll();
    else
        server.ResumeAll();
}

bool AudioListener::pause() {
    return gPaused;
}

}  // namespace vz
