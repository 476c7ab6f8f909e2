// The audio server that serves while none is installed, and the global pause on installing.
#include "engine/audio/AudioServer.h"

#include "engine/audio/AudioListener.h"

namespace vz {
namespace {

class NullAudioServer final : public AudioServer {
  public:
    ClipId LoadClip(const std::string&) override {
        notAvailable_.Note();
        return 0;
    }
    float ClipSeconds(ClipId) const override { return -1; }
    int Play(ClipId, float, bool) override {
        notAvailable_.Note();
        return 0;
    }
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
    void PauseAll() override {}
    void ResumeAll() override {}

  private:
    NotAvailable notAvailable_{"sound"};
};

}  // namespace

AudioServer& AudioServer::Fallback() {
    static NullAudioServer* server = new NullAudioServer();  // voices may be stopped after main
    return *server;
}

void AudioServer::OnInstalled(AudioServer& server) {
    if (AudioListener::pause()) server.PauseAll();
}

}  // namespace vz
