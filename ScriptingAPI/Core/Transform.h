#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// KestoEngine.Transform: position, rotation and scale of a game object, its place in the
// hierarchy and the conversions between its space and the world. Values travel to the engine
// by reference (INTERNAL_get_X / INTERNAL_set_X); the rotations by angles and the component
// walk are managed.
namespace KestoEngine
{
enum class Space : int32_t
{
    World = 0,
    Self = 1,
};

struct Transform : Component
{
    LINTRA_OBJECT(Transform, Component)

    // The children in index order; the count is read again on every step. Implements
    // System.Collections.IEnumerator, so `foreach (Transform child in transform)` goes through it.
    struct Enumerator : lintra::Object
    {
        LINTRA_OBJECT(Enumerator, lintra::Object)
        Transform* outer;
        int32_t currentIndex;

        void ctor(Transform* outer);
        bool MoveNext();
        lintra::Object* get_Current();
        void Reset();
    };

    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_localEulerAngles();
    void set_localEulerAngles(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_eulerAngles();
    void set_eulerAngles(Vector3 value);
    Vector3 get_forward();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    void INTERNAL_get_position(Vector3& value);
    void INTERNAL_set_position(Vector3& value);
    void INTERNAL_get_localPosition(Vector3& value);
    void INTERNAL_set_localPosition(Vector3& value);
    void INTERNAL_get_localScale(Vector3& value);
    void INTERNAL_set_localScale(Vector3& value);
    void INTERNAL_get_localEulerAngles(Vector3& value);
    void INTERNAL_set_localEulerAngles(Vector3& value);
    void INTERNAL_get_rotation(Quaternion& value);
    void INTERNAL_set_rotation(Quaternion& value);
    void INTERNAL_get_localRotation(Quaternion& value);
    void INTERNAL_set_localRotation(Quaternion& value);
    void INTERNAL_get_worldToLocalMatrix(Matrix4x4& value);
    void INTERNAL_get_localToWorldMatrix(Matrix4x4& value);

    Transform* get_parent();
    // A RectTransform warns first: the world pose is kept, which rarely suits UI.
    void set_parent(Transform* value);
    Transform* get_parentInternal();
    void set_parentInternal(Transform* value);
    void SetParent(Transform* parent);
    void SetParent(Transform* parent, bool worldPositionStays);
    int32_t get_childCount();
    Transform* GetChild(int32_t index);
    void SetAsFirstSibling();
    bool IsChildOf(Transform* parent);
    bool get_hasChanged();
    void set_hasChanged(bool value);

    void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self);
    // The angle in degrees about the axis (in this transform's space for Self).
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAroundInternal(Vector3 axis, float angle);
    static void INTERNAL_CALL_RotateAroundInternal(Transform* self, Vector3& axis, float angle);

    Vector3 TransformDirection(Vector3 direction);
    Vector3 InverseTransformDirection(Vector3 direction);
    Vector3 TransformPoint(Vector3 position);
    Vector3 InverseTransformPoint(Vector3 position);
    static Vector3 INTERNAL_CALL_TransformDirection(Transform* self, Vector3& direction);
    static Vector3 INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3& direction);
    static Vector3 INTERNAL_CALL_TransformPoint(Transform* self, Vector3& position);
    static Vector3 INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3& position);

    void LookAt(Transform* target);
    // Nothing when the target is gone.
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Vector3 worldPosition, Vector3 worldUp);
    static void INTERNAL_CALL_LookAt(Transform* self, Vector3& worldPosition, Vector3& worldUp);

    // System.Collections.IEnumerable: a new child enumerator on this transform.
    System::Collections::IEnumerator* GetEnumerator();
};

// Named by RegisterScriptingAPI so that this file's registrations are linked in.
void LinkTransformClasses();
} // namespace KestoEngine
