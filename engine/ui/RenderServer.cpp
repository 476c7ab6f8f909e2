// The installed render server.
#include "engine/ui/RenderServer.h"

namespace vz {
namespace {
RenderServer* gServer = nullptr;
std::uint64_t gSerial = 1;
}  // namespace

void RenderServer::Install(RenderServer* server) {
    gServer = server;
    ++gSerial;
}

RenderServer* RenderServer::Get() {
    return gServer;
}
std::uint64_t RenderServer::Serial() {
    return gSerial;
}

}  // namespace vz
