// The native ad panel.
#include "game/ads/AdmobNativeAd.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

namespace vz {

// Fills a set of views from a loaded native ad. SetupAd only records the ad's id and raises a
// flag; the next Update lowers the flag, fetches the ad's assets, writes them into the pictures
// and labels, registers the names of the views' objects with the network and activates the panel
// last. Views that are not set are skipped when filling.
VZ_REGISTER(AdmobNativeAd, Component) {
    t.Field("nativeAdPanel", &AdmobNativeAd::nativeAdPanel);
    t.Field("adChoices", &AdmobNativeAd::adChoices);
    t.Field("adImage", &AdmobNativeAd::adImage);
    t.Field("adIcon", &AdmobNativeAd::adIcon);
    t.Field("adHeadline", &AdmobNativeAd::adHeadline);
    t.Field("adBodyText", &AdmobNativeAd::adBodyText);
    t.Field("adAdvertiser", &AdmobNativeAd::adAdvertiser);
    t.Field("adCallToAction", &AdmobNativeAd::adCallToAction);
}

namespace {
std::shared_ptr<Texture2D> ToTexture(const AdPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    return Texture2D::FromPixels(picture.width, picture.height, PixelFormat::Rgba8, picture.rgba);
}

void Put(const Ref<RawImage>& view, const AdPicture* picture) {
    // A missing or empty picture clears the view, so a reused panel does not keep the previous
    // ad's image.
    if (RawImage* image = view.Get()) image->texture = picture ? ToTexture(*picture) : nullptr;
}

void Put(const Ref<Text>& view, const std::string& text) {
    if (Text* label = view.Get()) label->text = text;
}

std::string NameOf(const Component* view) {
    return view ? view->gameObject().name() : std::string();
}
}  // namespace

void AdmobNativeAd::SetupAd(AdId m_adNative) {
    adNative = m_adNative;
    canShow = true;
}

void AdmobNativeAd::Update() {
    if (!canShow) return;
    // Lowered before the lookup, so an ad already destroyed is given up, not retried each frame;
    // another SetupAd is needed.
    canShow = false;
    AdNetwork& network = AdNetwork::Current();
    const std::optional<NativeAdAssets> ad = network.NativeAssets(adNative);
    if (!ad) return;  // destroyed before this frame
    Put(adImage, ad->images.empty() ? nullptr : &ad->images.front());
    Put(adChoices, &ad->adChoicesLogo);
    Put(adIcon, &ad->icon);
    Put(adHeadline, ad->headline);
    Put(adBodyText, ad->body);
    Put(adAdvertiser, ad->advertiser);
    Put(adCallToAction, ad->callToAction);
    // An unset view registers as an empty name, so the other names keep their positions in the
    // list.
    network.RegisterNativeViews(
        adNative, {NameOf(adImage.Get()), NameOf(adChoices.Get()), NameOf(adIcon.Get()),
                   NameOf(adHeadline.Get()), NameOf(adBodyText.Get()), NameOf(adAdvertiser.Get()),
                   NameOf(adCallToAction.Get())});
    if (GameObject* panel = nativeAdPanel.Get()) panel->SetActive(true);
}

}  // namespace vz
