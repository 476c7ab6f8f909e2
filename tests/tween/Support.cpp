// Registration of the tween tests' components.
#include "tests/tween/Support.h"

namespace vz::test {

VZ_REGISTER(Tint, Component) {}
VZ_REGISTER(Menu, Component) {
    t.Operation("HideButton", &Menu::HideButton);
}

}  // namespace vz::test
