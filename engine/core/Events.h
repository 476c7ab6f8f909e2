// Event lists: what a button click or a pointer trigger calls. Scene files bind operations by
// name on components (with at most one argument); code adds plain listeners.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace vz {

class Component;
struct OperationInfo;

struct EventBinding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    Value argument;
};

class EventList {
  public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddBinding(EventBinding binding) { bindings_.push_back(std::move(binding)); }
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    size_t size() const { return bindings_.size() + listeners_.size(); }

    // Calls the bindings in order, then the listeners. A binding whose target is gone is skipped.
    void Invoke() const;

  private:
    std::vector<EventBinding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace vz
