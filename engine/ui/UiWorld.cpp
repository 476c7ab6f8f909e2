// UiWorld: the UI's place in the frame.
#include "engine/ui/UiWorld.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRenderer.h"

namespace vz {
namespace {
// Where an object sits in the hierarchy: its root's place among the roots, then sibling indices.
// Written into `key`, whose storage is reused from frame to frame.
void HierarchyKey(const Transform& t, const World& world, std::vector<int>& key) {
    key.clear();
    const Transform* at = &t;
    for (; at->parent(); at = at->parent()) key.push_back(at->GetSiblingIndex());
    const auto& roots = world.roots();
    key.push_back(int(std::find(roots.begin(), roots.end(), at) - roots.begin()));
    std::reverse(key.begin(), key.end());
}
}  // namespace

UiWorld::UiWorld(World& world)
    : world_(world),
      events_(std::make_unique<EventSystem>(world)),
      renderer_(std::make_unique<UiRenderer>(world)) {
    // The world's context outlives every frame of the world, so the systems may hold `this`.
    world.AddSystem(SystemPhase::Input, [this](World&) {
        Prepare();
        events().Process();
    });
    world.AddSystem(SystemPhase::Render, [this](World&) {
        Prepare();
        renderer().Draw();
    });
}

UiWorld::~UiWorld() = default;

void UiWorld::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(&canvas)) == canvases_.end())
        canvases_.emplace_back(&canvas);
}

void UiWorld::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, Ref<Canvas>(&canvas));
}

void UiWorld::AddLayout(LayoutGroup& layout) {
    if (std::find(layouts_.begin(), layouts_.end(), Ref<LayoutGroup>(&layout)) == layouts_.end())
        layouts_.emplace_back(&layout);
}

void UiWorld::RemoveLayout(LayoutGroup& layout) {
    std::erase(layouts_, Ref<LayoutGroup>(&layout));
}

const std::vector<Canvas*>& UiWorld::RootCanvases() {
    roots_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c.Get(); });
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    }
    if (roots_.size() > 1) {
        // Sorted every frame, so the keys' storage is kept rather than made anew.
        std::vector<std::pair<std::vector<int>, Canvas*>>& keyed = sortKeys_;
        if (keyed.size() < roots_.size()) keyed.resize(roots_.size());
        for (size_t i = 0; i < roots_.size(); ++i) {
            HierarchyKey(roots_[i]->transform(), world_, keyed[i].first);
            keyed[i].second = roots_[i];
        }
        std::sort(keyed.begin(), keyed.begin() + std::ptrdiff_t(roots_.size()),
                  [](const auto& a, const auto& b) {
                      if (a.second->sortingOrder != b.second->sortingOrder)
                          return a.second->sortingOrder < b.second->sortingOrder;
                      return a.first < b.first;  // hierarchy places are unique
                  });
        for (size_t i = 0; i < roots_.size(); ++i) roots_[i] = keyed[i].second;
    }
    return roots_;
}

void UiWorld::Prepare() {
    for (Canvas* c : RootCanvases()) c->Fit();
    // Groups keep their children's sizes, so the order they run in does not matter.
    std::erase_if(layouts_, [](const Ref<LayoutGroup>& l) { return !l.Get(); });
    for (size_t i = 0; i < layouts_.size(); ++i) {
        if (LayoutGroup* l = layouts_[i].Get(); l && l->isActiveAndEnabled()) l->Rebuild();
    }
}

}  // namespace vz
