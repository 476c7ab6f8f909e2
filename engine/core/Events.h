// Event lists: what a button click or a pointer trigger calls. Scene files bind operations by
// name on components (with at most one argument, or the pointer event that raised the list);
// code adds plain listeners, and removes them again by the id that adding gave.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace vz {

class Component;
struct OperationInfo;
struct PointerEvent;

struct EventBinding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    Value argument;
};

class EventList {
  public:
    using ListenerId = int;

    ListenerId AddListener(std::function<void()> listener);
    // Removing an id that is gone, or was never given, does nothing.
    void RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }
    void AddBinding(EventBinding binding) { bindings_.push_back(std::move(binding)); }
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    size_t size() const { return bindings_.size() + listeners_.size(); }

    // Calls the bindings in order, then the listeners. A binding whose target is gone is skipped.
    // What was there when the call began is called, once each: a listener added or removed by
    // one of them counts from the next call.
    void Invoke() const;
    // The same, raised by a pointer callback: operations that take the event get this one.
    void Invoke(const PointerEvent& event) const;

  private:
    void Raise(const PointerEvent* event) const;

    std::vector<EventBinding> bindings_;
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace vz
