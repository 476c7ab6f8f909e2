// The UI's state in one world: the enabled canvases and layout groups, the pointer event system
// and the renderer. Kept in the world's context, made on first use and hooked into that world's
// frame: at the start of each frame (input) and again before drawing, canvases are fitted to the
// screen and layout groups place their children; then the pointer is processed, or the frame
// drawn.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace vz {

class World;
class Canvas;
class LayoutGroup;
class EventSystem;
class UiRenderer;

class UiWorld {
  public:
    explicit UiWorld(World& world);
    ~UiWorld();
    UiWorld(const UiWorld&) = delete;
    UiWorld& operator=(const UiWorld&) = delete;

    World& world() const { return world_; }
    EventSystem& events() { return *events_; }
    UiRenderer& renderer() { return *renderer_; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddLayout(LayoutGroup& layout);
    void RemoveLayout(LayoutGroup& layout);

    // The outermost enabled canvases, in drawing order: by sorting order, then hierarchy order.
    const std::vector<Canvas*>& RootCanvases();
    // Fits canvases and runs layout groups.
    void Prepare();

  private:
    World& world_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<UiRenderer> renderer_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> layouts_;
    std::vector<Canvas*> roots_;
    std::vector<std::pair<std::vector<int>, Canvas*>> sortKeys_;
};

}  // namespace vz
