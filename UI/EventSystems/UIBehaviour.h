#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The base of every component of the retained-mode UI: one set of hooks the engine calls by
// name as script messages, all empty here, and the activity test the UI uses to decide whether
// a component takes part.
namespace KestoEngine::EventSystems
{
struct UIBehaviour : MonoBehaviour
{
    LINTRA_OBJECT(UIBehaviour, MonoBehaviour)

    void ctor();

    virtual void Awake();
    virtual void OnEnable();
    virtual void Start();
    virtual void OnDisable();
    virtual void OnDestroy();
    // Enabled and on a game object active in the hierarchy.
    virtual bool IsActive();
    virtual void OnRectTransformDimensionsChange();
    virtual void OnBeforeTransformParentChanged();
    virtual void OnTransformParentChanged();
    virtual void OnDidApplyAnimationProperties();
    virtual void OnCanvasGroupChanged();

    // The managed reference outlived its engine object.
    bool IsDestroyed();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkUIBehaviourClasses();
} // namespace KestoEngine::EventSystems
