// The names every scene shares: scenes of the build, well-known scene objects, tags,
// templates and the keys of the stored settings. Components compare these texts exactly.
#pragma once

namespace vz {

// The game's name as its window, messages and folders (settings, data, pictures) use it.
namespace AppName {
inline constexpr const char* kProgram = "vezevizeror";
inline constexpr const char* kTitle = "VezeviZeror";
inline constexpr const char* kFolder = "VezeviZeror";
}  // namespace AppName

namespace SceneName {
inline constexpr const char* kSplash = "Splash Scene";  // first of the build, never loaded by name
inline constexpr const char* kMainMenu = "MainMenuScene";
inline constexpr const char* kLoading = "LoadingScene";
inline constexpr const char* kFlavorSelection = "Flavor Selection Scene";
inline constexpr const char* kStickSelection = "Stick Selection Scene";
inline constexpr const char* kShapeSelection = "Shape Selection Scene";
inline constexpr const char* kMaking = "Making Scene";
inline constexpr const char* kDecoration = "Decoration Scene";
inline constexpr const char* kEating = "Eating Scene";
inline constexpr const char* kDressing = "Dressing Scene";
inline constexpr const char* kAlbum = "Album Scene";
// Two more names later scenes route to; they differ from "Flavor Selection Scene" on purpose.
inline constexpr const char* kSelection = "Selection Scene";
inline constexpr const char* kSelectionNoSpaces = "SelectionScene";
// A developer's page, in the build only with --developer.
inline constexpr const char* kAdTestPanel = "Ad Test Panel";
}  // namespace SceneName

namespace ObjectName {
inline constexpr const char* kAdsManager = "AdsManager";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSfx = "Sfx";
inline constexpr const char* kSceneManager = "SceneManager";
inline constexpr const char* kFinalCottonCandy = "Final Cotton Candy";
inline constexpr const char* kPacket = "Packet";
inline constexpr const char* kBow = "Bow";
inline constexpr const char* kDoneItems = "Done Items";
inline constexpr const char* kToast = "Toast";
inline constexpr const char* kParentalGate = "Parental Gate";
inline constexpr const char* kShadow = "Shadow";
inline constexpr const char* kImage = "Image";
inline constexpr const char* kBowlRect = "Bowl Rect";
inline constexpr const char* kBowl = "Bowl";
inline constexpr const char* kCandyStick = "Candy Stick";
}  // namespace ObjectName

namespace Tag {
inline constexpr const char* kMusic = "Music";
}  // namespace Tag

namespace TemplatePath {
inline constexpr const char* kMusic = "Prefabs/Music";
inline constexpr const char* kAdsManager = "Prefabs/AdsManager";
inline constexpr const char* kToast = "Prefabs/Toast";
inline constexpr const char* kParentalGate = "Prefabs/Parental Gate";
}  // namespace TemplatePath

// Stored settings, all integers read with default 0.
namespace StoredKey {
inline constexpr const char* kMusicOff = "Mfx";  // 1: music off
inline constexpr const char* kSoundOff = "Sfx";  // non-zero: sound effects off
inline constexpr const char* kFromGamePlay = "isFromGamePlay";
inline constexpr const char* kPrivacyAccepted = "PP Accepted";  // 1: accepted
}  // namespace StoredKey

}  // namespace vz
