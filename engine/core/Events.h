// Event lists: what a button click or a pointer trigger calls. Scene files bind operations by
// name on components (with at most one argument, or the pointer event that raised the list);
// code adds plain listeners, and removes them again by the id that adding gave.
#pragma once

#include <functional>
#include <memory>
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
    void RemoveAllListeners() { listeners_.reset(); }
    void AddBinding(EventBinding binding);
    const std::vector<EventBinding>& bindings() const;
    size_t size() const {
        return (bindings_ ? bindings_->size() : 0) + (listeners_ ? listeners_->size() : 0);
    }

    // Calls the bindings in order, then the listeners. A binding whose target is gone is skipped.
    // What was there when the call began is called, once each: a listener added or removed by
    // one of them counts from the next call.
    void Invoke() const;
    // The same, raised by a pointer callback: operations that take the event get this one.
    void Invoke(const PointerEvent& event) const;

  private:
    void Raise(const PointerEvent* event) const;

    using Bindings = std::vector<EventBinding>;
    using Listeners = std::vector<std::pair<ListenerId, std::function<void()>>>;
    // Each list is shared and never changed while anyone else holds it: a call holds the lists
    // as they were when it began (a binding may change them, or destroy this very list) without
    // copying them, since a pointer's every move raises one. A change made while no call holds
    // a list is made in place; one made during a call makes a new list.
    template <class List>
    static List& Writable(std::shared_ptr<List>& list);
    // Made as plain lists and only read through const while a raise holds them: a list made
    // const and then written through a cast is undefined, which an optimiser may act on.
    std::shared_ptr<Bindings> bindings_;
    std::shared_ptr<Listeners> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace vz
