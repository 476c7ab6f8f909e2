// Linked into every test program (and the game in sanitizer builds). Mesa's software GL keeps
// allocations past its own shutdown. The leak checker of sanitizer builds cannot name a module that
// was unloaded, so the GL modules are pinned in memory for the whole run and their leftovers are
// left out of the report; our own code is still checked.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct PinGlModules {
    PinGlModules() {
        for (const char* module :
             {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
            dlopen(module, RTLD_LAZY | RTLD_NODELETE);
        }
    }
} pinGlModules;

}  // namespace

// The leak checker asks for this very name.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n";
}
