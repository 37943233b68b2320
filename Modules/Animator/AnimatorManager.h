#pragma once
// The animators the player's frame updates: the enabled animators of active game objects with a
// controller, in the order they were added, each run through pass 1 after the behaviours'
// Update and pass 2 after the legacy animation (or both inside each fixed step, for those that
// animate with physics).

#include "Runtime/Foundation/Utilities/IntrusiveList.h"

class Animator;

struct AnimatorManagerNode : IntrusiveListNode
{
    Animator* owner = nullptr;
};

class AnimatorManager
{
public:
    IntrusiveList& GetNormalList() { return m_NormalList; }
    IntrusiveList& GetPhysicsList() { return m_PhysicsList; }
    // Every animator of the list through the pass; one that leaves the list meanwhile is skipped.
    void UpdatePass(IntrusiveList& list, bool firstPass, float deltaTime);

private:
    IntrusiveList m_NormalList;
    IntrusiveList m_PhysicsList;
};

// Created by the animator's class start-up, which also sets the player loop's animator hooks.
void CreateAnimatorManager();
void DestroyAnimatorManager();
AnimatorManager* GetAnimatorManager();
