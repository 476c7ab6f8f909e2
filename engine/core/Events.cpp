// Event lists and the load context's bookkeeping.
#include "engine/core/Events.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

// Keeps what an event calls in two shared vectors, and gives the loader a place to collect errors
// and postponed work. Changes to a list go through Writable, which clones it first if a running
// Raise still holds it, while Raise walks the lists it took at its start. In LoadContext, Defer
// stores a lookup together with the current place and RunDeferred later replays the lookups in
// that order. FindObject resolves against the id tables, so it has to run after the ids it needs
// are entered.
template <class List>
List& EventList::Writable(std::shared_ptr<List>& list) {
    if (!list) {
        list = std::make_shared<List>();
    } else if (list.use_count() > 1) {
        list = std::make_shared<List>(*list);
    }
    // Held by this list alone (made above or by an earlier change), so no call sees it change.
    return *list;
}

EventList::ListenerId EventList::AddListener(std::function<void()> listener) {
    // Ids only count up and RemoveAllListeners does not reset them, so an old id cannot remove a
    // listener added later.
    Writable(listeners_).emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void EventList::RemoveListener(ListenerId id) {
    if (!listeners_) return;
    const auto held = [id](const auto& l) { return l.first == id; };
    // Looked up before calling Writable, which during a raise would clone the whole list just to
    // erase nothing.
    if (std::none_of(listeners_->begin(), listeners_->end(), held)) return;
    std::erase_if(Writable(listeners_), held);
}

void EventList::AddBinding(EventBinding binding) {
    Writable(bindings_).push_back(std::move(binding));
}

const std::vector<EventBinding>& EventList::bindings() const {
    static const Bindings kNone;
    return bindings_ ? *bindings_ : kNone;
}

void EventList::Invoke() const {
    Raise(nullptr);
}

void EventList::Invoke(const PointerEvent& event) const {
    Raise(&event);
}

void EventList::Raise(const PointerEvent* event) const {
    // Held, not copied: what a binding changes, or this list destroyed, leaves these as they are.
    const std::shared_ptr<const Bindings> bindings = bindings_;
    const std::shared_ptr<const Listeners> listeners = listeners_;
    if (bindings) {
        for (const auto& b : *bindings) {
            Component* c = b.target.Get();
            if (!c || c->IsDestroying()) continue;
            // An operation without a pointer form is called with its stored argument even when a
            // pointer raised the list.
            if (event && b.operation->callWithPointer)
                b.operation->callWithPointer(*c, *event);
            else
                b.operation->call(*c, b.argument);
        }
    }
    if (listeners) {
        for (const auto& [id, listener] : *listeners) {
            if (listener) listener();
        }
    }
}

void LoadContext::Error(const std::string& message) {
    errors.push_back(file + ": " + (place.empty() ? "" : place + ": ") + message);
}

void LoadContext::Defer(std::function<void()> resolve) {
    deferred_.emplace_back(place, std::move(resolve));
}

void LoadContext::RunDeferred() {
    const std::string saved = place;
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Errors from the postponed work are then prefixed with the field that asked for it, not
        // with wherever loading has got to.
        place = deferred_[i].first;
        deferred_[i].second();
    }
    deferred_.clear();
    place = saved;
}

GameObject* LoadContext::FindObject(const std::string& reference) {
    if (reference.size() < 2 || reference[0] != '#') {
        Error("a reference is written \"#id\" or \"#id/child\", not \"" + reference + "\"");
        return nullptr;
    }
    // For "#menu/list/item" the id is "menu" and "list/item" goes to Transform::Find; without a
    // slash the id is the whole body.
    const std::string body = reference.substr(1);
    const size_t slash = body.find('/');
    const std::string id = body.substr(0, slash);
    GameObject* g = nullptr;
    if (auto it = objectIds.find(id); it != objectIds.end()) {
        g = it->second;
    } else if (auto ct = componentIds.find(id); ct != componentIds.end()) {
        g = &ct->second->gameObject();
    }
    if (!g) {
        Error("unknown id \"" + id + "\"");
        return nullptr;
    }
    if (slash == std::string::npos) return g;
    Transform* t = g->transform().Find(body.substr(slash + 1));
    if (!t) {
        Error("\"" + id + "\" has no child \"" + body.substr(slash + 1) + "\"");
        return nullptr;
    }
    return &t->gameObject();
}

}  // namespace vz
