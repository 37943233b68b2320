#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/Mono/MonoBehaviour.h"

#include <zlib.h>

namespace
{
MonoBehaviourPropertyBinding* g_MonoBehaviourPropertyBinding = nullptr;
constexpr char kEnabledAttribute[] = "m_Enabled";

Behaviour* AsBehaviour(const CurveTarget& target)
{
    return static_cast<Behaviour*>(target.target);
}
} // namespace

float MonoBehaviourPropertyBinding::ReadFloat(const CurveTarget& target)
{
    Behaviour* behaviour = AsBehaviour(target);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::WriteFloat(const CurveTarget& target, float value)
{
    if (Behaviour* behaviour = AsBehaviour(target))
        behaviour->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::ParseAttribute(const std::string& attribute, bool isReferenceCurve,
                                                  GenericBinding& out)
{
    if (isReferenceCurve || attribute != kEnabledAttribute)
        return false;
    out.attribute = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(kEnabledAttribute), sizeof(kEnabledAttribute) - 1));
    return true;
}

void RegisterMonoBehaviourPropertyBinding()
{
    if (g_MonoBehaviourPropertyBinding == nullptr)
        g_MonoBehaviourPropertyBinding = new MonoBehaviourPropertyBinding();
    RegisterCustomAnimationBinding(MonoBehaviour::kClassID, kCustomBindingMonoBehaviour, g_MonoBehaviourPropertyBinding);
}

void CleanupMonoBehaviourPropertyBinding()
{
    // The slot must not keep a freed binding.
    if (GetCustomAnimationBinding(kCustomBindingMonoBehaviour) == g_MonoBehaviourPropertyBinding)
        RegisterCustomAnimationBinding(0, kCustomBindingMonoBehaviour, nullptr);
    delete g_MonoBehaviourPropertyBinding;
    g_MonoBehaviourPropertyBinding = nullptr;
}
