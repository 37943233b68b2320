#include "ScriptingAPI/Core/Transform.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

#include <cstring>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Transform, "KestoEngine.dll", "KestoEngine", "Transform", Component, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(System::Collections::IEnumerable)
    LINTRA_METHOD(get_position, lintra::kMethodPublic)
    LINTRA_METHOD(set_position, lintra::kMethodPublic)
    LINTRA_METHOD(get_childCount, lintra::kMethodPublic)
    LINTRA_METHOD(GetChild, lintra::kMethodPublic)
    LINTRA_METHOD(GetEnumerator, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Transform::Enumerator, "KestoEngine.dll", "KestoEngine", "Transform/Enumerator", lintra::Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_FIELD(outer, lintra::kFieldPrivate)
    LINTRA_FIELD(currentIndex, lintra::kFieldPrivate)
    LINTRA_IMPLEMENTS(System::Collections::IEnumerator)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(MoveNext, lintra::kMethodPublic)
    LINTRA_METHOD(get_Current, lintra::kMethodPublic)
    LINTRA_METHOD(Reset, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTransformClasses()
{
}

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

// The struct-valued accessors share two shapes: read into or write from the caller's value.
template <class Value>
void CallWithValue(Transform* self, void (*&cache)(Transform*, Value*), const char* signature, Value& value)
{
    BindInternalCall(cache, signature)(lintra::NotNull(self), &value);
}

Vector3 CallWithVector(Transform* self, Vector3 (*&cache)(Transform*, Vector3*), const char* signature,
                       Vector3& vector)
{
    return BindInternalCall(cache, signature)(lintra::NotNull(self), &vector);
}

bool IsRectTransform(const lintra::Object* object)
{
    for (const lintra::ClassInfo* klass = object->klass; klass != nullptr; klass = klass->parent)
    {
        if (std::strcmp(klass->name, "RectTransform") == 0 && std::strcmp(klass->ns, "KestoEngine") == 0)
            return true;
    }
    return false;
}
} // namespace

// Values

Vector3 Transform::get_position()
{
    Vector3 value;
    INTERNAL_get_position(value);
    return value;
}

void Transform::set_position(Vector3 value)
{
    INTERNAL_set_position(value);
}

Vector3 Transform::get_localPosition()
{
    Vector3 value;
    INTERNAL_get_localPosition(value);
    return value;
}

void Transform::set_localPosition(Vector3 value)
{
    INTERNAL_set_localPosition(value);
}

Vector3 Transform::get_localScale()
{
    Vector3 value;
    INTERNAL_get_localScale(value);
    return value;
}

void Transform::set_localScale(Vector3 value)
{
    INTERNAL_set_localScale(value);
}

Vector3 Transform::get_localEulerAngles()
{
    Vector3 value;
    INTERNAL_get_localEulerAngles(value);
    return value;
}

void Transform::set_localEulerAngles(Vector3 value)
{
    INTERNAL_set_localEulerAngles(value);
}

Quaternion Transform::get_rotation()
{
    Quaternion value;
    INTERNAL_get_rotation(value);
    return value;
}

void Transform::set_rotation(Quaternion value)
{
    INTERNAL_set_rotation(value);
}

Quaternion Transform::get_localRotation()
{
    Quaternion value;
    INTERNAL_get_localRotation(value);
    return value;
}

void Transform::set_localRotation(Quaternion value)
{
    INTERNAL_set_localRotation(value);
}

Vector3 Transform::get_eulerAngles()
{
    return get_rotation().get_eulerAngles();
}

void Transform::set_eulerAngles(Vector3 value)
{
    set_rotation(Quaternion::Euler(value));
}

Vector3 Transform::get_forward()
{
    return get_rotation() * Vector3(0.0f, 0.0f, 1.0f);
}

Matrix4x4 Transform::get_worldToLocalMatrix()
{
    Matrix4x4 value;
    INTERNAL_get_worldToLocalMatrix(value);
    return value;
}

Matrix4x4 Transform::get_localToWorldMatrix()
{
    Matrix4x4 value;
    INTERNAL_get_localToWorldMatrix(value);
    return value;
}

void Transform::INTERNAL_get_position(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_position(KestoEngine.Vector3&)", value);
}

void Transform::INTERNAL_set_position(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_set_position(KestoEngine.Vector3&)", value);
}

void Transform::INTERNAL_get_localPosition(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_localPosition(KestoEngine.Vector3&)", value);
}

void Transform::INTERNAL_set_localPosition(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_set_localPosition(KestoEngine.Vector3&)", value);
}

void Transform::INTERNAL_get_localScale(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_localScale(KestoEngine.Vector3&)", value);
}

void Transform::INTERNAL_set_localScale(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_set_localScale(KestoEngine.Vector3&)", value);
}

void Transform::INTERNAL_get_localEulerAngles(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_localEulerAngles(KestoEngine.Vector3&)",
                  value);
}

void Transform::INTERNAL_set_localEulerAngles(Vector3& value)
{
    static void (*s_Function)(Transform*, Vector3*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_set_localEulerAngles(KestoEngine.Vector3&)",
                  value);
}

void Transform::INTERNAL_get_rotation(Quaternion& value)
{
    static void (*s_Function)(Transform*, Quaternion*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_rotation(KestoEngine.Quaternion&)", value);
}

void Transform::INTERNAL_set_rotation(Quaternion& value)
{
    static void (*s_Function)(Transform*, Quaternion*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_set_rotation(KestoEngine.Quaternion&)", value);
}

void Transform::INTERNAL_get_localRotation(Quaternion& value)
{
    static void (*s_Function)(Transform*, Quaternion*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_localRotation(KestoEngine.Quaternion&)",
                  value);
}

void Transform::INTERNAL_set_localRotation(Quaternion& value)
{
    static void (*s_Function)(Transform*, Quaternion*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_set_localRotation(KestoEngine.Quaternion&)",
                  value);
}

void Transform::INTERNAL_get_worldToLocalMatrix(Matrix4x4& value)
{
    static void (*s_Function)(Transform*, Matrix4x4*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_worldToLocalMatrix(KestoEngine.Matrix4x4&)",
                  value);
}

void Transform::INTERNAL_get_localToWorldMatrix(Matrix4x4& value)
{
    static void (*s_Function)(Transform*, Matrix4x4*) = nullptr;
    CallWithValue(this, s_Function, "KestoEngine.Transform::INTERNAL_get_localToWorldMatrix(KestoEngine.Matrix4x4&)",
                  value);
}

// Hierarchy

Transform* Transform::get_parent()
{
    return get_parentInternal();
}

void Transform::set_parent(Transform* value)
{
    if (IsRectTransform(this))
    {
        Debug::LogWarning(
            System::StringMembers::FromUTF8(
                "Parent of RectTransform is being set with parent property. Consider using the SetParent method "
                "instead, with the worldPositionStays argument set to false. This will retain local orientation and "
                "scale rather than world orientation and scale, which can prevent common UI scaling issues."),
            this);
    }
    set_parentInternal(value);
}

Transform* Transform::get_parentInternal()
{
    using Function = Transform* (*)(Transform*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Transform::get_parentInternal()")(lintra::NotNull(this));
}

void Transform::set_parentInternal(Transform* value)
{
    using Function = void (*)(Transform*, Transform*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Transform::set_parentInternal(KestoEngine.Transform)")(
        lintra::NotNull(this), value);
}

void Transform::SetParent(Transform* parent)
{
    SetParent(parent, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    using Function = void (*)(Transform*, Transform*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Transform::SetParent(KestoEngine.Transform,System.Boolean)")(
        lintra::NotNull(this), parent, worldPositionStays ? 1 : 0);
}

int32_t Transform::get_childCount()
{
    using Function = int32_t (*)(Transform*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Transform::get_childCount()")(lintra::NotNull(this));
}

Transform* Transform::GetChild(int32_t index)
{
    using Function = Transform* (*)(Transform*, int32_t);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Transform::GetChild(System.Int32)")(lintra::NotNull(this), index);
}

void Transform::SetAsFirstSibling()
{
    using Function = void (*)(Transform*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Transform::SetAsFirstSibling()")(lintra::NotNull(this));
}

bool Transform::IsChildOf(Transform* parent)
{
    using Function = int32_t (*)(Transform*, Transform*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Transform::IsChildOf(KestoEngine.Transform)")(
               lintra::NotNull(this), parent) != 0;
}

bool Transform::get_hasChanged()
{
    using Function = int32_t (*)(Transform*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Transform::get_hasChanged()")(lintra::NotNull(this)) != 0;
}

void Transform::set_hasChanged(bool value)
{
    using Function = void (*)(Transform*, int32_t);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Transform::set_hasChanged(System.Boolean)")(lintra::NotNull(this),
                                                                                          value ? 1 : 0);
}

// Rotations

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    const Quaternion turn = Quaternion::Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
    if (relativeTo == Space::Self)
    {
        set_localRotation(get_localRotation() * turn);
        return;
    }
    // About the world axes: the turn conjugated into this transform's frame, applied on the right.
    Quaternion rotation = get_rotation();
    const Quaternion inverse = Quaternion::INTERNAL_CALL_Inverse(rotation);
    set_rotation(rotation * (inverse * turn * rotation));
}

void Transform::Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
{
    Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo)
{
    if (relativeTo == Space::Self)
        axis = lintra::NotNull(get_transform())->TransformDirection(axis);
    RotateAroundInternal(axis, angle * kDegreesToRadians);
}

void Transform::RotateAroundInternal(Vector3 axis, float angle)
{
    INTERNAL_CALL_RotateAroundInternal(this, axis, angle);
}

void Transform::INTERNAL_CALL_RotateAroundInternal(Transform* self, Vector3& axis, float angle)
{
    using Function = void (*)(Transform*, Vector3*, float);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Transform::INTERNAL_CALL_RotateAroundInternal(KestoEngine.Transform,"
                                 "KestoEngine.Vector3&,System.Single)")(self, &axis, angle);
}

// Conversions

Vector3 Transform::TransformDirection(Vector3 direction)
{
    return INTERNAL_CALL_TransformDirection(this, direction);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction)
{
    return INTERNAL_CALL_InverseTransformDirection(this, direction);
}

Vector3 Transform::TransformPoint(Vector3 position)
{
    return INTERNAL_CALL_TransformPoint(this, position);
}

Vector3 Transform::InverseTransformPoint(Vector3 position)
{
    return INTERNAL_CALL_InverseTransformPoint(this, position);
}

Vector3 Transform::INTERNAL_CALL_TransformDirection(Transform* self, Vector3& direction)
{
    static Vector3 (*s_Function)(Transform*, Vector3*) = nullptr;
    return CallWithVector(
        self, s_Function,
        "KestoEngine.Transform::INTERNAL_CALL_TransformDirection(KestoEngine.Transform,KestoEngine.Vector3&)",
        direction);
}

Vector3 Transform::INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3& direction)
{
    static Vector3 (*s_Function)(Transform*, Vector3*) = nullptr;
    return CallWithVector(
        self, s_Function,
        "KestoEngine.Transform::INTERNAL_CALL_InverseTransformDirection(KestoEngine.Transform,KestoEngine.Vector3&)",
        direction);
}

Vector3 Transform::INTERNAL_CALL_TransformPoint(Transform* self, Vector3& position)
{
    static Vector3 (*s_Function)(Transform*, Vector3*) = nullptr;
    return CallWithVector(
        self, s_Function,
        "KestoEngine.Transform::INTERNAL_CALL_TransformPoint(KestoEngine.Transform,KestoEngine.Vector3&)", position);
}

Vector3 Transform::INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3& position)
{
    static Vector3 (*s_Function)(Transform*, Vector3*) = nullptr;
    return CallWithVector(
        self, s_Function,
        "KestoEngine.Transform::INTERNAL_CALL_InverseTransformPoint(KestoEngine.Transform,KestoEngine.Vector3&)",
        position);
}

void Transform::LookAt(Transform* target)
{
    LookAt(target, Vector3(0.0f, 1.0f, 0.0f));
}

void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    if (Object::op_Equality(target, nullptr))
        return;
    LookAt(target->get_position(), worldUp);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    INTERNAL_CALL_LookAt(this, worldPosition, worldUp);
}

void Transform::INTERNAL_CALL_LookAt(Transform* self, Vector3& worldPosition, Vector3& worldUp)
{
    using Function = void (*)(Transform*, Vector3*, Vector3*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Transform::INTERNAL_CALL_LookAt(KestoEngine.Transform,KestoEngine."
                                 "Vector3&,KestoEngine.Vector3&)")(self, &worldPosition, &worldUp);
}

System::Collections::IEnumerator* Transform::GetEnumerator()
{
    auto* enumerator = lintra::New<Enumerator>(&lintra::ClassStorage<Enumerator>());
    enumerator->ctor(this);
    // Interfaces are metadata, not C++ bases: the interface reference is the object itself.
    return reinterpret_cast<System::Collections::IEnumerator*>(enumerator);
}

// Child enumerator

void Transform::Enumerator::ctor(Transform* outerTransform)
{
    outer = outerTransform;
    currentIndex = -1;
}

bool Transform::Enumerator::MoveNext()
{
    const int32_t childCount = lintra::NotNull(outer)->get_childCount();
    return ++currentIndex < childCount;
}

lintra::Object* Transform::Enumerator::get_Current()
{
    return lintra::NotNull(outer)->GetChild(currentIndex);
}

void Transform::Enumerator::Reset()
{
    currentIndex = -1;
}
} // namespace KestoEngine
