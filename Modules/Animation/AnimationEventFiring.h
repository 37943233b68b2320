#pragma once
// Delivery of one animation event to the scripts of a game object.

struct AnimationEvent;
class AnimationState;
class Component;

// Calls the event's method on every script of the component's game object that has one, with
// the argument the method's single parameter asks for; the firing state (may be null) is the
// record's sender for the duration of each call. Nothing happens on an inactive game object.
void FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component* component);
