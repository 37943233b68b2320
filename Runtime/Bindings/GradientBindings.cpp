#include "Runtime/Bindings/GradientBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "ScriptingAPI/Math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTimeScale = 65535.0f;

Gradient* GradientOf(KestoEngine::Gradient* self)
{
    return self != nullptr ? reinterpret_cast<Gradient*>(self->m_Ptr) : nullptr;
}

Gradient& GradientOrThrow(KestoEngine::Gradient* self)
{
    Gradient* gradient = GradientOf(self);
    if (gradient == nullptr)
        RaiseNullReferenceException("GetRef");
    return *gradient;
}

uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

uint16_t ToKeyTime(float time)
{
    return static_cast<uint16_t>(std::lround(std::clamp(time, 0.0f, 1.0f) * kTimeScale));
}

template <class Key>
int32_t CheckedKeyCount(lintra::ArrayOf<Key>* keys)
{
    if (keys == nullptr)
        RaiseNullReferenceException("(null)");
    const int32_t count = static_cast<int32_t>(keys->Length());
    if (count > kGradientMaxKeys)
        RaiseArgumentException("Gradient can have at most %d keys (%d given)", kGradientMaxKeys, count);
    return count;
}

void SetColorKeys(Gradient& gradient, lintra::ArrayOf<KestoEngine::GradientColorKey>* keys)
{
    const int32_t count = CheckedKeyCount(keys);
    for (int32_t i = 0; i < count; ++i)
    {
        const KestoEngine::GradientColorKey& key = keys->Elements()[i];
        gradient.m_Keys[i].r = ToByte(key.color.r);
        gradient.m_Keys[i].g = ToByte(key.color.g);
        gradient.m_Keys[i].b = ToByte(key.color.b);
        gradient.m_ColorTimes[i] = ToKeyTime(key.time);
    }
    gradient.m_NumColorKeys = static_cast<uint8_t>(count);
}

void SetAlphaKeys(Gradient& gradient, lintra::ArrayOf<KestoEngine::GradientAlphaKey>* keys)
{
    const int32_t count = CheckedKeyCount(keys);
    for (int32_t i = 0; i < count; ++i)
    {
        gradient.m_Keys[i].a = ToByte(keys->Elements()[i].alpha);
        gradient.m_AlphaTimes[i] = ToKeyTime(keys->Elements()[i].time);
    }
    gradient.m_NumAlphaKeys = static_cast<uint8_t>(count);
}

void Gradient_Init(KestoEngine::Gradient* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    delete GradientOf(self);
    self->m_Ptr = reinterpret_cast<intptr_t>(new Gradient());
}

// The pointer is cleared as well, so a second clean-up finds nothing to free.
void Gradient_Cleanup(KestoEngine::Gradient* self)
{
    if (self == nullptr)
        return;
    delete GradientOf(self);
    self->m_Ptr = 0;
}

void Gradient_Evaluate(KestoEngine::Gradient* self, float time, KestoEngine::Color* result)
{
    const ColorRGBA color = GradientOrThrow(self).Evaluate(time);
    *result = KestoEngine::Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

lintra::ArrayOf<KestoEngine::GradientColorKey>* Gradient_get_colorKeys(KestoEngine::Gradient* self)
{
    const Gradient& gradient = GradientOrThrow(self);
    auto* keys = lintra::NewArrayOf<KestoEngine::GradientColorKey>(lintra::ClassOf<KestoEngine::GradientColorKey>(),
                                                                    gradient.m_NumColorKeys);
    for (int32_t i = 0; i < gradient.m_NumColorKeys; ++i)
    {
        const ColorRGBA& color = gradient.m_Keys[i];
        keys->Elements()[i] = KestoEngine::GradientColorKey(
            KestoEngine::Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f),
            gradient.m_ColorTimes[i] / kTimeScale);
    }
    return keys;
}

lintra::ArrayOf<KestoEngine::GradientAlphaKey>* Gradient_get_alphaKeys(KestoEngine::Gradient* self)
{
    const Gradient& gradient = GradientOrThrow(self);
    auto* keys = lintra::NewArrayOf<KestoEngine::GradientAlphaKey>(lintra::ClassOf<KestoEngine::GradientAlphaKey>(),
                                                                    gradient.m_NumAlphaKeys);
    for (int32_t i = 0; i < gradient.m_NumAlphaKeys; ++i)
        keys->Elements()[i] =
            KestoEngine::GradientAlphaKey(gradient.m_Keys[i].a / 255.0f, gradient.m_AlphaTimes[i] / kTimeScale);
    return keys;
}

void Gradient_set_colorKeys(KestoEngine::Gradient* self, lintra::ArrayOf<KestoEngine::GradientColorKey>* keys)
{
    SetColorKeys(GradientOrThrow(self), keys);
}

void Gradient_set_alphaKeys(KestoEngine::Gradient* self, lintra::ArrayOf<KestoEngine::GradientAlphaKey>* keys)
{
    SetAlphaKeys(GradientOrThrow(self), keys);
}

// Both lists are checked before either changes.
void Gradient_SetKeys(KestoEngine::Gradient* self, lintra::ArrayOf<KestoEngine::GradientColorKey>* colorKeys,
                      lintra::ArrayOf<KestoEngine::GradientAlphaKey>* alphaKeys)
{
    Gradient& gradient = GradientOrThrow(self);
    CheckedKeyCount(colorKeys);
    CheckedKeyCount(alphaKeys);
    SetColorKeys(gradient, colorKeys);
    SetAlphaKeys(gradient, alphaKeys);
}

// Script fields of gradients.
void* CreateGradient()
{
    return new Gradient();
}
void DestroyGradient(void* value)
{
    delete static_cast<Gradient*>(value);
}
void GradientFromManaged(ScriptingObject object, void* value)
{
    if (Gradient* gradient = GradientOf(static_cast<KestoEngine::Gradient*>(object)))
        *static_cast<Gradient*>(value) = *gradient;
}
void GradientToManaged(const void* value, ScriptingObject object)
{
    auto* managed = static_cast<KestoEngine::Gradient*>(object);
    if (managed->m_Ptr == 0)
        managed->m_Ptr = reinterpret_cast<intptr_t>(new Gradient());
    *GradientOf(managed) = *static_cast<const Gradient*>(value);
}
void ReadGradient(void* value, BinaryReadTransfer& transfer)
{
    static_cast<Gradient*>(value)->Transfer(transfer);
}
void WriteGradient(void* value, BinaryWriteTransfer& transfer)
{
    static_cast<Gradient*>(value)->Transfer(transfer);
}
void DescribeGradient(TypeTreeBuilder& builder)
{
    Gradient gradient;
    gradient.Transfer(builder);
}

// Eight colours, sixteen key times, two counts, aligned.
constexpr uint32_t kGradientStreamSize = 68;
const ScriptEngineValueHandlers kGradientHandlers = {
    "GradientNEW", kGradientStreamSize, &CreateGradient, &DestroyGradient, &GradientFromManaged, &GradientToManaged,
    &ReadGradient, &WriteGradient,      &DescribeGradient, nullptr,        nullptr,
};
} // namespace

void RegisterGradientBindings()
{
    RegisterInternalCall("KestoEngine.Gradient::Init", &Gradient_Init);
    RegisterInternalCall("KestoEngine.Gradient::Cleanup", &Gradient_Cleanup);
    RegisterInternalCall("KestoEngine.Gradient::INTERNAL_CALL_Evaluate", &Gradient_Evaluate);
    RegisterInternalCall("KestoEngine.Gradient::get_colorKeys", &Gradient_get_colorKeys);
    RegisterInternalCall("KestoEngine.Gradient::set_colorKeys", &Gradient_set_colorKeys);
    RegisterInternalCall("KestoEngine.Gradient::get_alphaKeys", &Gradient_get_alphaKeys);
    RegisterInternalCall("KestoEngine.Gradient::set_alphaKeys", &Gradient_set_alphaKeys);
    RegisterInternalCall("KestoEngine.Gradient::SetKeys", &Gradient_SetKeys);
    SetScriptEngineValueHandlers(ScriptFieldKind::Gradient, &kGradientHandlers);
}
