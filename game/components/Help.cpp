// The tutorial hand's three hints, their cycles and StopHelp.
#include "game/components/Help.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace vz {

// Runs each hint as a self-renewing cycle. A public call stores what the hint needs, raises
// canShowHelp_ and schedules the argument-less form by name, because a call made by name carries
// no arguments. That form checks the flag, plays its tweens on the component's own object while
// the hand child is switched on and off, and then schedules itself again. StopHelp breaks the loop
// by lowering the flag, killing the tweens and cancelling the pending calls.
VZ_REGISTER(Help, Component) {
    t.Field("helpStartPos", &Help::helpStartPos);
    t.Field("helpEndPos", &Help::helpEndPos);
    t.Field("isLocal", &Help::isLocal);
    t.Field("position", &Help::position);
    t.Field("t", &Help::t);
    // The one-cycle forms, which each cycle schedules by name; the public ones take arguments.
    t.Operation("ShowHelp", static_cast<void (Help::*)()>(&Help::ShowHelp));
    t.Operation("ShowBlinkHelp", static_cast<void (Help::*)()>(&Help::ShowBlinkHelp));
    t.Operation("ShowBackNForthHelp", static_cast<void (Help::*)()>(&Help::ShowBackNForthHelp));
    t.Operation("ShowCarryHelp", static_cast<void (Help::*)()>(&Help::ShowCarryHelp));
    t.Operation("StopHelp", &Help::StopHelp);
}

namespace {
constexpr float kHandSpeed = 5;    // world units per second along the move hint
constexpr float kSwingLeg = 0.3f;  // seconds from the middle of the carry's swing to one side
}  // namespace

// The hand is taken from the first child and hidden until a hint plays. With no child, helpHand_
// stays empty and ShowHand does nothing.
void Help::Awake() {
    if (transform().childCount() > 0) helpHand_ = &transform().GetChild(0)->gameObject();
    ShowHand(false);
}

void Help::ShowHand(bool show) {
    if (GameObject* hand = helpHand_.Get()) hand->SetActive(show);
}

// ---------------------------------------------------------------- starting a hint

void Help::ShowHelp(float delay) {
    isShowingHelp = true;
    canShowHelp_ = true;
    Invoke("ShowHelp", delay);
}

void Help::ShowHelp(const Transform& from, const Transform& to, glm::vec3 fromOffset,
                    glm::vec3 toOffset) {
    canShowHelp_ = true;
    const glm::vec3 start = from.position() + fromOffset;
    const glm::vec3 target = to.position();
    // Only x and y of the offset are used, so the hand ends at the target's own depth.
    const glm::vec3 end{target.x + toOffset.x, target.y + toOffset.y, target.z};
    ShowHelp(start, end, 1.0f, false);
}

void Help::ShowHelp(glm::vec3 startPos, glm::vec3 endPos, float delay) {
    ScheduleMoveHelp(startPos, endPos, delay, false);
}

void Help::ShowHelp(glm::vec3 startPos, glm::vec3 endPos, float delay, bool local) {
    // Must come before the scheduling: StopHelp lowers canShowHelp_ and cancels the pending calls,
    // so afterwards it would also undo the new hint.
    StopHelp();
    ScheduleMoveHelp(startPos, endPos, delay, local);
}

void Help::ScheduleMoveHelp(glm::vec3 startPos, glm::vec3 endPos, float delay, bool local,
                            const char* routine) {
    // Set already here, so isShowingHelp is true during the delay, before the hand appears.
    isShowingHelp = true;
    canShowHelp_ = true;
    isLocal = local;
    helpStartPos = startPos;
    helpEndPos = endPos;
    Invoke(routine, delay);
}

void Help::ShowBlinkHelp(float delay) {
    isShowingHelp = true;
    canShowHelp_ = true;
    Invoke("ShowBlinkHelp", delay);
}

void Help::ShowBackNForthHelp(glm::vec3 pos, float delay, float tweenTime) {
    isShowingHelp = true;
    canShowHelp_ = true;
    t = tweenTime;
    position = pos;
    Invoke("ShowBackNForthHelp", delay);
}

void Help::ShowCarryHelp(glm::vec3 startPos, glm::vec3 endPos, glm::vec3 swing, float delay) {
    StopHelp();
    carrySwing = swing;
    ScheduleMoveHelp(startPos, endPos, delay, false, "ShowCarryHelp");
}

// ---------------------------------------------------------------- one cycle of each

void Help::ShowHelp() {
    if (!canShowHelp_) return;
    Transform& self = transform();
    if (isLocal)
        self.SetLocalPosition(helpStartPos);
    else
        self.SetPosition(helpStartPos);
    ShowHand(true);
    // The hand travels at one speed, measured in the world for both forms.
    const glm::vec3 endWorld =
        isLocal && self.parent() ? self.parent()->TransformPoint(helpEndPos) : helpEndPos;
    // The object already stands at the start, so this is the world length of the path. Ten units
    // take 2 seconds; the steps up to hiding the hand then last 0.25 + 0.15 + 2 + 0.3 + 0.4 = 3.1
    // seconds, and the next cycle begins 2 + 1.5 = 3.5 seconds later.
    const float travel = glm::distance(self.position(), endWorld) / kHandSpeed;

    Tween move = isLocal ? Tween::MoveLocal(self, helpEndPos, travel)
                         : Tween::Move(self, helpEndPos, travel);
    Tween cycle =
        Tween::Sequence(&gameObject())
            .Append(Tween::Scale(self, glm::vec3(1), 0.25f).From(1.2f).SetEase(Ease::InBack))
            .AppendInterval(0.15f)
            .Append(move)
            .Append(Tween::Scale(self, glm::vec3(0.8f), 0.3f).SetEase(Ease::OutBounce))
            .Append(Tween::DelayedCall(&gameObject(), 0.4f,
                                       IfAlive(this, [](Help& h) { h.ShowHand(false); })))
            .Append(Tween::DelayedCall(&gameObject(), travel + 1.5f,
                                       IfAlive(this, [](Help& h) { h.ShowHelp(); })));
    animID = cycle.id();
}

void Help::ShowBlinkHelp() {
    if (!canShowHelp_) return;
    // The inner callback runs after this lambda has returned, so it holds its own copy of show.
    auto flash = [this](float after, bool show) {
        return Tween::DelayedCall(&gameObject(), after,
                                  IfAlive(this, [show](Help& h) { h.ShowHand(show); }));
    };
    // The delays add up: on at 0.1, off at 0.3, on at 0.5, off at 0.7 seconds. The next cycle is
    // timed from now, not from the last flash, so the hand stays hidden for about 2.4 seconds
    // between blinks.
    Tween blink = Tween::Sequence(&gameObject())
                      .Append(flash(0.1f, true))
                      .Append(flash(0.2f, false))
                      .Append(flash(0.2f, true))
                      .Append(flash(0.2f, false));
    animID = blink.id();
    Invoke("ShowBlinkHelp", 3);
}

void Help::ShowBackNForthHelp() {
    if (!canShowHelp_) return;
    ShowHand(true);
    // Four legs make two round trips, so the object ends where it began and the next cycle swings
    // from the same place. With t at 0.5 the swing lasts 2 seconds, the hand hides 0.4 later, and
    // the next cycle comes 2 seconds after that.
    Tween::MoveLocal(transform(), position, t)
        .SetLoops(4, LoopType::PingPong)
        .OnComplete(IfAlive(this, [](Help& h) {
            Tween::DelayedCall(&h.gameObject(), 0.4f, IfAlive(&h, [](Help& help) {
                help.ShowHand(false);
                help.Invoke("ShowBackNForthHelp", 2);
            }));
        }));
}

void Help::ShowCarryHelp() {
    if (!canShowHelp_) return;
    Transform& self = transform();
    self.SetPosition(helpStartPos);
    ShowHand(true);
    const float travel = glm::distance(helpStartPos, helpEndPos) / kHandSpeed;
    // Pressed on the thing, carried there, then moved about as the finger should move it.
    Tween cycle =
        Tween::Sequence(&gameObject())
            .Append(Tween::Scale(self, glm::vec3(1), 0.25f).From(1.2f).SetEase(Ease::InBack))
            .AppendInterval(0.15f)
            .Append(Tween::Move(self, helpEndPos, travel));
    // Each pass goes from the middle to one side, across to the other and back to the middle. The
    // crossing is twice as long and gets twice the time, which keeps the pace even: 0.3 + 0.6 +
    // 0.3 = 1.2 seconds a pass, 2.4 for both.
    for (int leg = 0; leg < 2; ++leg) {
        cycle.Append(Tween::Move(self, helpEndPos + carrySwing, kSwingLeg))
            .Append(Tween::Move(self, helpEndPos - carrySwing, 2 * kSwingLeg))
            .Append(Tween::Move(self, helpEndPos, kSwingLeg));
    }
    cycle.Append(Tween::Scale(self, glm::vec3(0.8f), 0.3f).SetEase(Ease::OutBounce))
        .Append(Tween::DelayedCall(&gameObject(), 0.4f,
                                   IfAlive(this, [](Help& h) { h.ShowHand(false); })))
        .Append(Tween::DelayedCall(&gameObject(), 1.5f,
                                   IfAlive(this, [](Help& h) { h.ShowCarryHelp(); })));
    animID = cycle.id();
}

// ---------------------------------------------------------------- stopping

void Help::StopHelp() {
    // Lowered first, so a cycle that is still called returns at once. The names cancelled below
    // must match those passed to Invoke; a new kind of hint needs its own line here.
    canShowHelp_ = false;
    Tween::Kill(animID);
    if (GameObject* hand = helpHand_.Get()) Tween::KillTarget(*hand);
    Tween::KillTarget(gameObject());
    CancelInvoke("ShowHelp");
    CancelInvoke("ShowBlinkHelp");
    CancelInvoke("ShowBackNForthHelp");
    CancelInvoke("ShowCarryHelp");
    ShowHand(false);
    // A tween killed halfway leaves the object at an in-between scale, and the blink and the swing
    // do not set the scale themselves.
    transform().SetLocalScale(glm::vec3(1));
    isShowingHelp = false;
}

}  // namespace vz
