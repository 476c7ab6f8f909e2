// SDL events in, plain pointer and key events out: the mouse and the first finger are one
// pointer, and the mouse copies SDL makes of touches never arrive twice. The test feeds SDL's
// own event queue, so it speaks SDL here.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/Device.h"
#include "tests/backend/Support.h"

namespace vz::backend {
namespace {

// Builds SDL events by hand, pushes them onto SDL's queue and compares what Device::PollEvents
// makes of them with an expected list. The helpers zero an event and fill in only the fields a
// case needs; motion and button events keep their position in different union members, so Mouse
// fills the one that belongs to its type. The cases run in turn on one device, which remembers
// whether mouse or finger holds the pointer, so each case has to end with the pointer released.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

// SDL marks the mouse events it makes from touches with this id in `which`, the one thing here
// that sets them apart from a real mouse.
SDL_Event SynthMouse(Uint32 type, int x, int y) {
    return Mouse(type, x, y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

// A non-zero repeat stands for a key held down, which must not count as a new press.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Events without a position are compared too, so they have to arrive with x and y at 0.
struct Expected {
    InputType type;
    float x = 0, y = 0;
};

struct Case {
    const char* name;
    std::vector<SDL_Event> in;
    std::vector<Expected> out;
};

using T = InputType;

TEST(InputTest, TranslatesSdlEvents) {
    std::string error;
    // The device comes first, since SDL's event queue has to be running before anything is pushed.
    auto device = test::EventDevice(error);
    ASSERT_TRUE(device) << error;
    // Shared by all cases: PollEvents has to replace the contents, or the events of one case would
    // be counted in the next.
    std::vector<InputEvent> events;

    // A release with no press before it yields nothing, and a second finger stays ignored even
    // after the first has lifted.
    const Case cases[] = {
        {"mouse press, move, release",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 12, 22),
          Mouse(SDL_MOUSEBUTTONUP, 14, 24)},
         {{T::PointerDown, 10, 20}, {T::PointerMove, 12, 22}, {T::PointerUp, 14, 24}}},
        {"a touch arrives once, without SDL's mouse copy",
         {Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f), SynthMouse(SDL_MOUSEBUTTONDOWN, 16, 32),
          Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), SynthMouse(SDL_MOUSEMOTION, 32, 32),
          Finger(SDL_FINGERUP, 5, 0.5f, 0.75f), SynthMouse(SDL_MOUSEBUTTONUP, 32, 48)},
         {{T::PointerDown, 16, 32}, {T::PointerMove, 32, 32}, {T::PointerUp, 32, 48}}},
        {"only the first finger is followed",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f),
          Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f), Finger(SDL_FINGERUP, 2, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 1, 0.25f, 0.5f), Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f)},
         {{T::PointerDown, 16, 16}, {T::PointerUp, 16, 32}}},
        {"the mouse is ignored while a finger is down",
         {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 1, 1),
          Mouse(SDL_MOUSEMOTION, 2, 2), Mouse(SDL_MOUSEBUTTONUP, 3, 3),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {{T::PointerDown, 32, 32}, {T::PointerUp, 32, 32}}},
        {"a finger is ignored while the mouse is down",
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONUP, 3, 3)},
         {{T::PointerDown, 1, 1}, {T::PointerUp, 3, 3}}},
        {"other buttons do nothing; hovering moves",
         {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEMOTION, 6, 6),
          Mouse(SDL_MOUSEBUTTONUP, 7, 7, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEBUTTONUP, 7, 7)},
         {{T::PointerMove, 6, 6}}},
        {"escape and back, not repeats or other keys",
         {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, 1), Key(SDLK_a), Key(SDLK_AC_BACK)},
         {{T::Back}, {T::Back}}},
        {"window and quit",
         {Window(SDL_WINDOWEVENT_SIZE_CHANGED), Window(SDL_WINDOWEVENT_MOVED),
          Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Quit()},
         {{T::Resized}, {T::FocusLost}, {T::FocusGained}, {T::Quit}}},
        {"minimised or hidden, and back; F11 once per press",
         {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED),
          Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN), Key(SDLK_F11),
          Key(SDLK_F11, 1)},
         {{T::Minimized}, {T::Restored}, {T::Minimized}, {T::Restored}, {T::ToggleFullscreen}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Copied because SDL_PushEvent takes a pointer to a non-const event. It returns 1 when the
        // event was queued, 0 when a filter dropped it and a negative number on error.
        for (SDL_Event e : k.in) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        device->PollEvents(events);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(events.size(), k.out.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, k.out[i].type) << "event " << i;
            EXPECT_FLOAT_EQ(events[i].x, k.out[i].x) << "event " << i;
            EXPECT_FLOAT_EQ(events[i].y, k.out[i].y) << "event " << i;
            // Window leaves the size fields of its event at zero, so the 64 by 64 has to come from
            // the device itself.
            if (events[i].type == T::Resized) {
                EXPECT_EQ(events[i].width, 64);
                EXPECT_EQ(events[i].height, 64);
            }
        }
    }
}

}  // namespace
}  // namespace vz::backend
