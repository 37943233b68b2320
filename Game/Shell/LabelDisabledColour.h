#pragma once

#include "Kits/GuiKit/dfLabel.h"

// Gives its label an opaque black disabled colour at start; the layout components beside it
// (DynamicPanelScaler) have no work left of their own.
namespace Game
{
struct LabelDisabledColour : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(LabelDisabledColour, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_thisLabel)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

struct DynamicPanelScaler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(DynamicPanelScaler, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
} // namespace Game
