#include "Runtime/IMGUI/BuiltinGUISkin.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceTable.h"

namespace
{
constexpr const char* kBuiltinSkinName = "GameSkin/GameSkin.guiskin";
constexpr int32_t kMonoBehaviourClassID = 114;
int32_t s_SkinInstanceID = 0;
bool s_MissingReported = false;
} // namespace

Object* GetBuiltinGUISkin()
{
    if (s_SkinInstanceID != 0)
    {
        if (Object* skin = FindObjectByInstanceID(s_SkinInstanceID))
            return skin;
    }
    Object* skin = GetBuiltinResourceTable().GetResource(kMonoBehaviourClassID, kBuiltinSkinName);
    if (skin == nullptr)
    {
        if (!s_MissingReported)
        {
            ReportLogMessage("The built-in GUI skin GameSkin/GameSkin.guiskin is missing", 0, __FILE__, __LINE__,
                             kLogModeError, 0);
            s_MissingReported = true;
        }
        return nullptr;
    }
    s_SkinInstanceID = skin->GetInstanceID();
    return skin;
}

void ForgetBuiltinGUISkin()
{
    s_SkinInstanceID = 0;
    s_MissingReported = false;
}
