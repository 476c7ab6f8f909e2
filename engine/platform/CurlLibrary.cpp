#include "engine/platform/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace vz {
namespace {

template <class F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

}  // namespace

const CurlLibrary& CurlLibrary::Get() {
    static CurlLibrary curl;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            curl.missing = why ? why : "libcurl.so.4 cannot be loaded";
            return;
        }
        CurlLibrary c;
        if (!Bind(library, "curl_global_init", c.globalInit) ||
            !Bind(library, "curl_easy_init", c.easyInit) ||
            !Bind(library, "curl_easy_setopt", c.easySetopt) ||
            !Bind(library, "curl_easy_perform", c.easyPerform) ||
            !Bind(library, "curl_easy_getinfo", c.easyGetinfo) ||
            !Bind(library, "curl_easy_cleanup", c.easyCleanup) ||
            !Bind(library, "curl_easy_strerror", c.easyStrerror) ||
            !Bind(library, "curl_easy_unescape", c.easyUnescape) ||
            !Bind(library, "curl_url", c.url) || !Bind(library, "curl_url_cleanup", c.urlCleanup) ||
            !Bind(library, "curl_url_set", c.urlSet) || !Bind(library, "curl_url_get", c.urlGet) ||
            !Bind(library, "curl_url_strerror", c.urlStrerror) ||
            !Bind(library, "curl_free", c.free)) {
            curl.missing = "libcurl.so.4 lacks an entry point the game needs";
            return;
        }
        c.globalInit(CURL_GLOBAL_DEFAULT);
        curl = c;
    });
    return curl;
}

}  // namespace vz
