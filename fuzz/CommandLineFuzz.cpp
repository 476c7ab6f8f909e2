// The command line: any arguments (the input split at zero bytes) read into values within
// their documented ranges, or stop with one line saying what is wrong.
#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/CommandLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    std::vector<std::string> args = {"vezevizeror"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::string error;
    const CommandLine o = ParseCommandLine(int(argv.size()), argv.data(), error);
    if (!error.empty()) {
        VZ_FUZZ_CHECK(error.find('\n') == std::string::npos);
        return 0;
    }
    const auto seconds = [](double s) { return std::isfinite(s) && s >= 0 && s <= 1e6; };
    VZ_FUZZ_CHECK(o.quitAfter == -1 || seconds(o.quitAfter));
    VZ_FUZZ_CHECK(o.width >= 64 && o.width <= 16384 && o.height >= 64 && o.height <= 16384);
    for (const auto& shot : o.screenshots) VZ_FUZZ_CHECK(seconds(shot.at) && !shot.file.empty());
    for (const auto& tap : o.taps) {
        VZ_FUZZ_CHECK(seconds(tap.at));
        VZ_FUZZ_CHECK(std::fabs(tap.where.canvas.x) <= 1e5 && std::fabs(tap.where.canvas.y) <= 1e5);
    }
    for (const auto& drag : o.drags) VZ_FUZZ_CHECK(seconds(drag.at) && seconds(drag.duration));
    // Reading stops at --help, and what needs another option is not asked for then.
    VZ_FUZZ_CHECK(o.help || o.autoplay.rounds == 0 || o.autoplay.enabled);
    return 0;
}
