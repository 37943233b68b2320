#pragma once
// What animation binds values through: the generic binding of one curve, the place a bound
// curve reads and writes (CurveTarget), and the custom bindings other libraries register for
// values no serialized field reaches (blend-shape weights, renderer materials and their
// properties, sprites). Kept below the libraries that implement custom bindings so each can
// register its own from its class initialisation; the animation binding cache serves curves
// through this table.

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <string>

class IAnimationBinding;

struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    PPtr<Object> script;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

// One bound curve: the value's address, or a custom binding's own data (an index, a property
// handle); its kind (0 not bound, 20-24 a custom binding type); the binding; the target.
struct CurveTarget
{
    uint64_t address = 0;
    int32_t kind = 0;
    IAnimationBinding* binding = nullptr;
    Object* target = nullptr;
};

// Bind results other than -1 (failure) and class IDs of referenced objects.
constexpr int32_t kBoundTypeBool = 100001;
constexpr int32_t kBoundTypeFloat = 100002;

// Custom binding types.
constexpr int32_t kCustomBindingBlendShape = 20;
constexpr int32_t kCustomBindingRendererMaterial = 21;
constexpr int32_t kCustomBindingRendererMaterialProperty = 22;
constexpr int32_t kCustomBindingSprite = 23;
constexpr int32_t kCustomBindingMonoBehaviour = 24;
constexpr int32_t kCustomBindingTypeCount = 25;

// A custom binding: a stateless object per type.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float ReadFloat(const CurveTarget& target) = 0;
    virtual void WriteFloat(const CurveTarget& target, float value) = 0;
    virtual void WriteReference(const CurveTarget& target, int32_t instanceID) = 0;
    virtual int32_t ReadReference(const CurveTarget& target) = 0;
    // Fills the binding's attribute from an attribute text; false when this binding does not
    // serve it.
    virtual bool ParseAttribute(const std::string& attribute, bool isReferenceCurve, GenericBinding& out) = 0;
    // Binds the target, writing the binding's own data into the curve target's address; the
    // bind result (-1 failure).
    virtual int32_t Bind(Object& target, const GenericBinding& binding, CurveTarget& inOut) = 0;
    // The attribute text of a serialized property path; "" when not served.
    virtual std::string AttributeFromPropertyPath(Object& /*target*/, const std::string& /*path*/) { return {}; }
    // The serialized property path of a bound curve; "" when not served.
    virtual std::string PropertyPathFromAttribute(const GenericBinding& /*binding*/, const CurveTarget& /*target*/)
    {
        return {};
    }
};

// The binding registered for a custom type (a later registration replaces an earlier one),
// with the class ID it serves; null for a type outside 0-24 or with none.
void RegisterCustomAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding);
IAnimationBinding* GetCustomAnimationBinding(int32_t customType);
int32_t GetCustomAnimationBindingClassID(int32_t customType);
