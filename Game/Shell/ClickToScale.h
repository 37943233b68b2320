#pragma once

#include "Kits/GuiKit/dfControl.h"

// Grows its object by `scale` while pressed and puts back the scale it had at start on release,
// so presses never add up.
namespace Game
{
struct ClickToScale : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ClickToScale, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, scale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, upScale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, downScale)

    void ctor();
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnMouseDown, dfControl* control, dfMouseEventArgs* mouseEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnMouseUp, dfControl* control, dfMouseEventArgs* mouseEvent)
};
} // namespace Game
