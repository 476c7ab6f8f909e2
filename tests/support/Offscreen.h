// The real SDL device, headless (SDL's offscreen video on Mesa), installed as the render server
// for tests that look at the pixels drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/Device.h"
#include "engine/backend/SdlRenderServer.h"

namespace vz::test {

// Opens a width x height output and installs its render server (keeping rasters in
// `rasterCache` and preparing pictures on `workers` threads, as the game's does, when given).
// The caller uninstalls it (RenderServer::Install(nullptr)) once its world is gone, then lets
// both go.
inline ::testing::AssertionResult OpenOffscreen(int width, int height,
                                                std::unique_ptr<backend::Device>& device,
                                                std::unique_ptr<backend::SdlRenderServer>& server,
                                                const std::string& rasterCache = {},
                                                int workers = 0) {
    backend::DeviceOptions o;
    o.width = width;
    o.height = height;
    o.headless = true;
    std::string error;
    device = backend::Device::Create(o, &error);
    if (!device) return ::testing::AssertionFailure() << error;
    server = std::make_unique<backend::SdlRenderServer>(*device, rasterCache, workers);
    RenderServer::Install(server.get());
    return ::testing::AssertionSuccess();
}

}  // namespace vz::test
