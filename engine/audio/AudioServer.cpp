// The installed audio server.
#include "engine/audio/AudioServer.h"

#include "engine/audio/AudioListener.h"

namespace vz {
namespace {
AudioServer* gServer = nullptr;
std::uint64_t gSerial = 1;
}  // namespace

void AudioServer::Install(AudioServer* server) {
    gServer = server;
    ++gSerial;
    if (server && AudioListener::pause()) server->PauseAll();
}

AudioServer* AudioServer::Get() {
    return gServer;
}
std::uint64_t AudioServer::Serial() {
    return gSerial;
}

}  // namespace vz
