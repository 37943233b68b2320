#include "ScriptingAPI/Canvas/RectTransform.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
RectTransform::ReapplyDrivenProperties* RectTransform::reapplyDrivenProperties = nullptr;

// clang-format off
LINTRA_CLASS(RectTransform, "KestoEngine.dll", "KestoEngine", "RectTransform", Transform, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(reapplyDrivenProperties, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_rect, lintra::kMethodPublic)
    LINTRA_METHOD(get_anchorMin, lintra::kMethodPublic)
    LINTRA_METHOD(set_anchorMin, lintra::kMethodPublic)
    LINTRA_METHOD(get_anchorMax, lintra::kMethodPublic)
    LINTRA_METHOD(set_anchorMax, lintra::kMethodPublic)
    LINTRA_METHOD(get_anchoredPosition, lintra::kMethodPublic)
    LINTRA_METHOD(set_anchoredPosition, lintra::kMethodPublic)
    LINTRA_METHOD(get_sizeDelta, lintra::kMethodPublic)
    LINTRA_METHOD(set_sizeDelta, lintra::kMethodPublic)
    LINTRA_METHOD(get_pivot, lintra::kMethodPublic)
    LINTRA_METHOD(set_pivot, lintra::kMethodPublic)
    LINTRA_METHOD(GetLocalCorners, lintra::kMethodPublic)
    LINTRA_METHOD(GetWorldCorners, lintra::kMethodPublic)
    LINTRA_METHOD(SetInsetAndSizeFromParentEdge, lintra::kMethodPublic)
    LINTRA_METHOD(SetSizeWithCurrentAnchors, lintra::kMethodPublic)
    LINTRA_METHOD(add_reapplyDrivenProperties, lintra::kMethodPublic)
    LINTRA_METHOD(remove_reapplyDrivenProperties, lintra::kMethodPublic)
    LINTRA_METHOD(SendReapplyDrivenProperties, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(RectTransform::ReapplyDrivenProperties, "KestoEngine.dll", "KestoEngine", "RectTransform/ReapplyDrivenProperties", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkRectTransformClasses()
{
}

namespace
{
template <class Value>
void CallRectWithValue(RectTransform* self, void (*&cache)(RectTransform*, Value*), const char* signature, Value& value)
{
    BindInternalCall(cache, signature)(lintra::NotNull(self), &value);
}

float& RectAxisValue(Vector2& vector, int32_t axis)
{
    return axis == 0 ? vector.x : vector.y;
}
} // namespace

void RectTransform::ctor()
{
}

Rect RectTransform::get_rect()
{
    Rect value;
    INTERNAL_get_rect(value);
    return value;
}

Vector2 RectTransform::get_anchorMin()
{
    Vector2 value;
    INTERNAL_get_anchorMin(value);
    return value;
}

void RectTransform::set_anchorMin(Vector2 value)
{
    INTERNAL_set_anchorMin(value);
}

Vector2 RectTransform::get_anchorMax()
{
    Vector2 value;
    INTERNAL_get_anchorMax(value);
    return value;
}

void RectTransform::set_anchorMax(Vector2 value)
{
    INTERNAL_set_anchorMax(value);
}

Vector2 RectTransform::get_anchoredPosition()
{
    Vector2 value;
    INTERNAL_get_anchoredPosition(value);
    return value;
}

void RectTransform::set_anchoredPosition(Vector2 value)
{
    INTERNAL_set_anchoredPosition(value);
}

Vector2 RectTransform::get_sizeDelta()
{
    Vector2 value;
    INTERNAL_get_sizeDelta(value);
    return value;
}

void RectTransform::set_sizeDelta(Vector2 value)
{
    INTERNAL_set_sizeDelta(value);
}

Vector2 RectTransform::get_pivot()
{
    Vector2 value;
    INTERNAL_get_pivot(value);
    return value;
}

void RectTransform::set_pivot(Vector2 value)
{
    INTERNAL_set_pivot(value);
}

void RectTransform::INTERNAL_get_rect(Rect& value)
{
    static void (*s_Function)(RectTransform*, Rect*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_get_rect(KestoEngine.Rect&)", value);
}

void RectTransform::INTERNAL_get_anchorMin(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_get_anchorMin(KestoEngine.Vector2&)", value);
}

void RectTransform::INTERNAL_set_anchorMin(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_set_anchorMin(KestoEngine.Vector2&)", value);
}

void RectTransform::INTERNAL_get_anchorMax(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_get_anchorMax(KestoEngine.Vector2&)", value);
}

void RectTransform::INTERNAL_set_anchorMax(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_set_anchorMax(KestoEngine.Vector2&)", value);
}

void RectTransform::INTERNAL_get_anchoredPosition(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_get_anchoredPosition(KestoEngine.Vector2&)",
                  value);
}

void RectTransform::INTERNAL_set_anchoredPosition(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_set_anchoredPosition(KestoEngine.Vector2&)",
                  value);
}

void RectTransform::INTERNAL_get_sizeDelta(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_get_sizeDelta(KestoEngine.Vector2&)", value);
}

void RectTransform::INTERNAL_set_sizeDelta(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_set_sizeDelta(KestoEngine.Vector2&)", value);
}

void RectTransform::INTERNAL_get_pivot(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_get_pivot(KestoEngine.Vector2&)", value);
}

void RectTransform::INTERNAL_set_pivot(Vector2& value)
{
    static void (*s_Function)(RectTransform*, Vector2*) = nullptr;
    CallRectWithValue(this, s_Function, "KestoEngine.RectTransform::INTERNAL_set_pivot(KestoEngine.Vector2&)", value);
}

void RectTransform::GetLocalCorners(lintra::ArrayOf<Vector3>* fourCornersArray)
{
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4)
    {
        Debug::LogError(lintra::NewStringUTF8("Calling GetLocalCorners with an array that is null or has less than 4 elements."));
        return;
    }
    const Rect rect = get_rect();
    const float x0 = rect.get_xMin();
    const float y0 = rect.get_yMin();
    const float x1 = rect.get_xMax();
    const float y1 = rect.get_yMax();
    fourCornersArray->At(0) = Vector3(x0, y0, 0.0f);
    fourCornersArray->At(1) = Vector3(x0, y1, 0.0f);
    fourCornersArray->At(2) = Vector3(x1, y1, 0.0f);
    fourCornersArray->At(3) = Vector3(x1, y0, 0.0f);
}

void RectTransform::GetWorldCorners(lintra::ArrayOf<Vector3>* fourCornersArray)
{
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4)
    {
        Debug::LogError(lintra::NewStringUTF8("Calling GetWorldCorners with an array that is null or has less than 4 elements."));
        return;
    }
    GetLocalCorners(fourCornersArray);
    for (int32_t i = 0; i < 4; ++i)
        fourCornersArray->At(i) = TransformPoint(fourCornersArray->At(i));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int32_t axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool farEdge = edge == Edge::Right || edge == Edge::Top;
    const float anchor = farEdge ? 1.0f : 0.0f;

    Vector2 anchorMin = get_anchorMin();
    RectAxisValue(anchorMin, axis) = anchor;
    set_anchorMin(anchorMin);
    Vector2 anchorMax = get_anchorMax();
    RectAxisValue(anchorMax, axis) = anchor;
    set_anchorMax(anchorMax);

    Vector2 sizeDelta = get_sizeDelta();
    RectAxisValue(sizeDelta, axis) = size;
    set_sizeDelta(sizeDelta);

    Vector2 anchoredPosition = get_anchoredPosition();
    Vector2 pivot = get_pivot();
    RectAxisValue(anchoredPosition, axis) =
        farEdge ? -inset - (1.0f - RectAxisValue(pivot, axis)) * size : inset + RectAxisValue(pivot, axis) * size;
    set_anchoredPosition(anchoredPosition);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int32_t index = static_cast<int32_t>(axis);
    Vector2 sizeDelta = get_sizeDelta();
    Vector2 parentSize = GetParentSize();
    Vector2 anchorMin = get_anchorMin();
    Vector2 anchorMax = get_anchorMax();
    RectAxisValue(sizeDelta, index) =
        size - RectAxisValue(parentSize, index) * (RectAxisValue(anchorMax, index) - RectAxisValue(anchorMin, index));
    set_sizeDelta(sizeDelta);
}

Vector2 RectTransform::GetParentSize()
{
    auto* parent = lintra::As<RectTransform>(get_parent());
    if (parent == nullptr)
        return Vector2(0.0f, 0.0f);
    return parent->get_rect().get_size();
}

void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties =
        lintra::Cast<ReapplyDrivenProperties>(System::Delegate::Combine(reapplyDrivenProperties, value));
}

void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties =
        lintra::Cast<ReapplyDrivenProperties>(System::Delegate::Remove(reapplyDrivenProperties, value));
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    if (reapplyDrivenProperties != nullptr)
        reapplyDrivenProperties->Invoke(driven);
}
} // namespace KestoEngine
