#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

// The analysis scene's controller on "AnalysisUI", declared with what the social glue uses of it:
// the share invitation's panel (inactive until shown), whose labels sit at
// "/Panel_Popup/Label_Title" and "/Panel_Popup/Label_Body" under the panel's name. The analysis
// scene gives it the rest.
namespace Game
{
struct AnalysisUI : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AnalysisUI, KestoEngine::MonoBehaviour)

    static constexpr const char* kObjectName = "AnalysisUI";

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AnalysisSharePanel)
};

void LinkAnalysisUI();
} // namespace Game
