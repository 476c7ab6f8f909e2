// The stand-in decoder that serves while the backend has installed none.
#include "engine/platform/PicturePixels.h"

namespace vz {
namespace {

class NoPicturePixels final : public PicturePixels {
  public:
    bool Decode(const std::string& file, int, int, RgbaPixels& out, std::string* error) override {
        missing_.Note();
        out = {};
        if (error) *error = file + ": no picture decoder in this run";
        return false;
    }

  private:
    NotAvailable missing_{"picture decoding"};
};

}  // namespace

PicturePixels& PicturePixels::Fallback() {
    static NoPicturePixels none;
    return none;
}

}  // namespace vz
