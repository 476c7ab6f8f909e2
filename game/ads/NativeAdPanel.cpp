// The native ad panel.
#include "game/ads/NativeAdPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

namespace vz {

// Copies a native ad's parts into scene views, under the registered type name "AdmobNativeAd".
// SetupAd only notes the ad and raises a flag; the next Update lowers the flag, fetches the
// assets, fills the views, registers them and activates the panel. Views the scene left unset are
// skipped.
VZ_REGISTER_AS(NativeAdPanel, Component, "AdmobNativeAd") {
    t.Field("nativeAdPanel", &NativeAdPanel::nativeAdPanel);
    t.Field("adChoices", &NativeAdPanel::adChoices);
    t.Field("adImage", &NativeAdPanel::adImage);
    t.Field("adIcon", &NativeAdPanel::adIcon);
    t.Field("adHeadline", &NativeAdPanel::adHeadline);
    t.Field("adBodyText", &NativeAdPanel::adBodyText);
    t.Field("adAdvertiser", &NativeAdPanel::adAdvertiser);
    t.Field("adCallToAction", &NativeAdPanel::adCallToAction);
}

namespace {
std::shared_ptr<Texture2D> ToTexture(const AdPicture& picture) {
    // A picture without pixels, such as 0 by 0, gives no texture, and the view is cleared.
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    return Texture2D::FromPixels(picture.width, picture.height, PixelFormat::Rgba8, picture.rgba);
}

void Put(const Ref<RawImage>& view, const AdPicture* picture) {
    // Null is assigned too, so a picture left from an earlier ad does not stay beside the new ad's
    // text.
    if (RawImage* image = view.Get()) image->texture = picture ? ToTexture(*picture) : nullptr;
}

void Put(const Ref<Text>& view, const std::string& text) {
    if (Text* label = view.Get()) label->text = text;
}

std::string NameOf(const Component* view) {
    // An unset view gives an empty name, which keeps the other names at their places in the
    // registered list.
    return view ? view->gameObject().name() : std::string();
}
}  // namespace

void NativeAdPanel::SetupAd(AdId ad) {
    adNative = ad;
    canShow = true;
}

void NativeAdPanel::Update() {
    if (!canShow) return;
    // Lowered before the assets are fetched, so an ad that has gone is dropped at once and not
    // tried again each frame.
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
    network.RegisterNativeViews(
        adNative, {NameOf(adImage.Get()), NameOf(adChoices.Get()), NameOf(adIcon.Get()),
                   NameOf(adHeadline.Get()), NameOf(adBodyText.Get()), NameOf(adAdvertiser.Get()),
                   NameOf(adCallToAction.Get())});
    // Comes last, so the panel appears with its views already filled and registered.
    if (GameObject* panel = nativeAdPanel.Get()) panel->SetActive(true);
}

}  // namespace vz
