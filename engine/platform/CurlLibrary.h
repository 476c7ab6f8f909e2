// libcurl, loaded on first use rather than linked: with the thirty libraries it brings it was a
// good part of the start-up, and the first frame needs none of it. The web client and the link
// rules share this one table of the entry points they use.
#pragma once

#include <curl/curl.h>

#include <string>

namespace vz {

struct CurlLibrary {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    char* (*easyUnescape)(CURL*, const char*, int, int*) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*urlCleanup)(CURLU*) = nullptr;
    CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*urlGet)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    const char* (*urlStrerror)(CURLUcode) = nullptr;
    void (*free)(void*) = nullptr;
    std::string missing;  // why the library is not there; empty when every entry point is

    bool Loaded() const { return missing.empty(); }

    // The table, loaded (and curl's global set-up run) once, from any thread.
    static const CurlLibrary& Shared();
};

}  // namespace vz
