/*
 * Fills one process-wide table of libcurl function pointers and hands the same const table to
 * every caller. In a browser build the pointers come from the linked library; elsewhere the shared
 * object is opened at the first call and each name is looked up in it. Either way curl's global
 * set-up runs once, after the table is filled and before a caller gets it. A failed load leaves
 * the pointers null and a reason in `missing`, so callers need to test Loaded() before calling
 * through the table.
 */
#include "engine/platform/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace vz {

#ifdef __EMSCRIPTEN__

// A page loads no libraries: it is linked with libcurl, for the address parser the link rules
// use, and the table points at it. Requests themselves go through the browser's fetch.
const CurlLibrary& CurlLibrary::Shared() {
    static const CurlLibrary curl = [] {
        CurlLibrary c;
        c.globalInit = curl_global_init;
        c.easyInit = curl_easy_init;
        c.easySetopt = curl_easy_setopt;
        c.easyPerform = curl_easy_perform;
        c.easyGetinfo = curl_easy_getinfo;
        c.easyCleanup = curl_easy_cleanup;
        c.easyStrerror = curl_easy_strerror;
        c.easyUnescape = curl_easy_unescape;
        c.url = curl_url;
        c.urlCleanup = curl_url_cleanup;
        c.urlSet = curl_url_set;
        // Older headers take the handle as non-const; it is only read.
        c.urlGet = [](const CURLU* u, CURLUPart part, char** out, unsigned int flags) {
            return curl_url_get(const_cast<CURLU*>(u), part, out, flags);
        };
        c.urlStrerror = curl_url_strerror;
        c.free = curl_free;
        c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return curl;
}

#else

namespace {

// F is deduced from the table's field, so the name passed must be that field's own function: the
// cast accepts whatever symbol is found.
template <class F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

}  // namespace

const CurlLibrary& CurlLibrary::Shared() {
    static CurlLibrary curl;
    static std::once_flag once;
    // A failed load also counts as the one run, since the lambda returns normally: later calls get
    // the same reason without another dlopen.
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            curl.missing = why ? why : "libcurl.so.4 cannot be loaded";
            return;
        }
        // Filled on the side and copied over only when complete: the chain stops at the first
        // absent name, and the shared table then keeps its null pointers.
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

#endif

}  // namespace vz
