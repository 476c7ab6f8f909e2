// The global audio pause: every sound holds while it is set, sounds started meanwhile start
// held, and clearing it lets them all go on (a dialog over a frozen game uses it).
#pragma once

namespace vz {

class AudioListener {
  public:
    static void SetPause(bool pause);
    static bool pause();
};

}  // namespace vz
