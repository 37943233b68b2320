#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Text/TextRecords.h"
#include "UI/EventSystems/UIBehaviour.h"

// The base of the components that rework the vertices of the graphic beside them after it made
// them: switching one on or off rebuilds the graphic's vertices.
namespace KestoEngine::UI
{
struct Graphic;

struct BaseVertexEffect : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(BaseVertexEffect, EventSystems::UIBehaviour)

    Graphic* m_Graphic;

    // The graphic on the same game object, fetched again when the cached one is gone.
    Graphic* get_graphic();
    void OnEnable() override;
    void OnDisable() override;
    // Abstract to scripts; every effect has its own.
    virtual void ModifyVertices(lintra::List<UIVertex>* verts);

protected:
    void MarkGraphicVerticesDirty();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkBaseVertexEffectClasses();
} // namespace KestoEngine::UI
