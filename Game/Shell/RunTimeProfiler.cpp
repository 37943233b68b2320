#include "Game/Shell/RunTimeProfiler.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Application/SystemInfo.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(RunTimeProfiler, "Assembly-CSharp.dll", "", "RunTimeProfiler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

const char* QualityTierForMemory(int32_t graphicsMegabytes)
{
    if (graphicsMegabytes <= 128)
        return "Low";
    if (graphicsMegabytes <= 256)
        return "Medium";
    if (graphicsMegabytes <= 512)
        return "High";
    return "Very High";
}

std::string QualityReport(const char* tier, int32_t graphicsMegabytes, int32_t systemMegabytes, bool forLabel)
{
    return std::string("Setting are set to ") + tier + "\ngraphicsMemorySize = " + std::to_string(graphicsMegabytes) +
           (forLabel ? ",   \nsystemMemorySize = " : ",   systemMemorySize = ") + std::to_string(systemMegabytes);
}

RunTimeProfiler* RunTimeProfiler::NewPlain()
{
    return lintra::New<RunTimeProfiler>(&lintra::ClassStorage<RunTimeProfiler>());
}

lintra::String* RunTimeProfiler::Quality()
{
    return GameText(QualityTierForMemory(QualityValue()));
}

int32_t RunTimeProfiler::QualityValue()
{
    return KestoEngine::SystemInfo::get_graphicsMemorySize();
}

void RunTimeProfiler::Start()
{
    const int32_t graphics = QualityValue();
    GameLog(QualityReport(QualityTierForMemory(graphics), graphics, KestoEngine::SystemInfo::get_systemMemorySize(),
                          false));
    if (!ShowInfo)
        return;
    if (textOutput == nullptr)
    {
        GameError("[RunTimeProfiler] ShowInfo is set but there is no info label prefab");
        return;
    }
    textgo = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(textOutput));
    if (KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText("UI Root")))
        textgo->get_transform()->set_parent(root->get_transform());
    tp = textgo->GetComponent<dfLabel>();
}

void RunTimeProfiler::Update()
{
    if (tp == nullptr)
        return;
    const int32_t graphics = QualityValue();
    tp->set_Text(GameText(QualityReport(QualityTierForMemory(graphics), graphics,
                                        KestoEngine::SystemInfo::get_systemMemorySize(), true)));
}
} // namespace Game
