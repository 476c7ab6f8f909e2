// In a page, lets the page's own scripts ask where an object of the game stands on the page
// and whether a finger there would reach it: a tester's eyes for the browser test, which plays
// by the browser's own touches and clicks. Nothing outside a page.
#pragma once

namespace vz {
class World;
}

namespace vz::backend {

// From now on `vz_where(path)` answers about this world (the last one given).
void AnswerPageQueries(World& world);

}  // namespace vz::backend
