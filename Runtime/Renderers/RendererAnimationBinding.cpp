#include "Runtime/Renderers/RendererAnimationBinding.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <charconv>

namespace
{
constexpr const char* kMaterialSlotPrefix = "m_Materials.Array.data[";
constexpr const char* kMaterialPropertyPrefix = "material.";
constexpr int32_t kMaterialClassID = 21;

RendererAnimationBinding* g_MaterialBinding = nullptr;
RendererMaterialAnimationBinding* g_PropertyBinding = nullptr;

Renderer* BindingTargetRenderer(const CurveTarget& target)
{
    return dynamic_cast<Renderer*>(target.target);
}

bool IsLinearProject()
{
    return QueryColorSpace() == 1;
}

const CustomPropertyRecord* FindPropertyRecord(const RendererPropertyStorage& storage, int32_t nameID)
{
    for (const CustomPropertyRecord& record : storage.records)
        if (record.nameID == nameID)
            return &record;
    return nullptr;
}

// The block's value for the property with rows x columns floats, or null (with the error when
// the property is stored in another shape).
float* FindOrAddValues(RendererPropertyStorage& storage, int32_t nameID, uint8_t columns, int32_t instanceID)
{
    for (const CustomPropertyRecord& record : storage.records)
    {
        if (record.nameID != nameID)
            continue;
        if (record.rows != 1 || record.columns != columns)
        {
            ReportLogMessage("The material property is different from already stored property.", 0, __FILE__,
                             __LINE__, kLogModeError, instanceID);
            return nullptr;
        }
        return storage.values.data() + record.offset;
    }
    CustomPropertyRecord record;
    record.nameID = nameID;
    record.rows = 1;
    record.columns = columns;
    record.offset = static_cast<int32_t>(storage.values.size());
    storage.records.push_back(record);
    storage.values.resize(storage.values.size() + columns, 0.0f);
    return storage.values.data() + record.offset;
}

Material* ResolveSlotMaterial(PPtr<Material> reference)
{
    if (reference.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == kMaterialClassID ? static_cast<Material*>(object) : nullptr;
}
} // namespace

// Material slots -----------------------------------------------------------------------------

bool RendererAnimationBinding::ParseAttribute(const std::string& attribute, bool isReferenceCurve, GenericBinding& out)
{
    if (!isReferenceCurve || attribute.rfind(kMaterialSlotPrefix, 0) != 0 || attribute.find(']') == std::string::npos)
        return false;
    const char* begin = attribute.data() + std::char_traits<char>::length(kMaterialSlotPrefix);
    const char* end = attribute.data() + attribute.size();
    int32_t slot = -1;
    const auto [next, error] = std::from_chars(begin, end, slot);
    if (error != std::errc() || next == begin || slot < 0)
        return false;
    out.attribute = static_cast<uint32_t>(slot);
    return true;
}

int32_t RendererAnimationBinding::Bind(Object&, const GenericBinding& binding, CurveTarget& inOut)
{
    inOut.address = binding.attribute;
    return kMaterialClassID;
}

void RendererAnimationBinding::WriteReference(const CurveTarget& target, int32_t instanceID)
{
    Renderer* renderer = BindingTargetRenderer(target);
    if (renderer == nullptr || target.address >= static_cast<uint64_t>(renderer->GetMaterialCount()))
        return;
    renderer->SetMaterialPPtr(static_cast<int32_t>(target.address), PPtr<Material>(instanceID));
}

int32_t RendererAnimationBinding::ReadReference(const CurveTarget& target)
{
    Renderer* renderer = BindingTargetRenderer(target);
    if (renderer == nullptr || target.address >= static_cast<uint64_t>(renderer->GetMaterialCount()))
        return 0;
    return renderer->GetMaterial(static_cast<int32_t>(target.address)).GetInstanceID();
}

// Material properties ------------------------------------------------------------------------

bool RendererMaterialAnimationBinding::ParseAttribute(const std::string& attribute, bool isReferenceCurve,
                                                      GenericBinding& out)
{
    if (isReferenceCurve || attribute.rfind(kMaterialPropertyPrefix, 0) != 0)
        return false;
    const std::string rest = attribute.substr(std::char_traits<char>::length(kMaterialPropertyPrefix));
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        out.attribute = Attribute(ComputePropertyNameHash(rest.c_str()), 0, kFloat);
        return true;
    }
    if (rest.size() != dot + 2)
        return false;
    uint32_t kind = 0;
    uint32_t component = 0;
    switch (rest[dot + 1])
    {
        case 'r': kind = kColorComponent, component = 0; break;
        case 'g': kind = kColorComponent, component = 1; break;
        case 'b': kind = kColorComponent, component = 2; break;
        case 'a': kind = kColorComponent, component = 3; break;
        case 'x': kind = kVectorComponent, component = 0; break;
        case 'y': kind = kVectorComponent, component = 1; break;
        case 'z': kind = kVectorComponent, component = 2; break;
        case 'w': kind = kVectorComponent, component = 3; break;
        default: return false;
    }
    out.attribute = Attribute(ComputePropertyNameHash(rest.substr(0, dot).c_str()), component, kind);
    return true;
}

int32_t RendererMaterialAnimationBinding::Bind(Object&, const GenericBinding& binding, CurveTarget& inOut)
{
    const int32_t property = FindPropertyIDByNameHash(binding.attribute & kPropertyMask, kPropertyMask);
    const uint32_t id = property == FastPropertyName::kInvalid ? kPropertyMask : static_cast<uint32_t>(property);
    inOut.address = (binding.attribute & ~kPropertyMask) | (id & kPropertyMask);
    return kBoundTypeFloat;
}

float RendererMaterialAnimationBinding::ReadFloat(const CurveTarget& target)
{
    Renderer* renderer = BindingTargetRenderer(target);
    if (renderer == nullptr)
        return 0.0f;
    const uint32_t attribute = static_cast<uint32_t>(target.address);
    const int32_t property = static_cast<int32_t>(attribute & kPropertyMask);
    const uint32_t component = (attribute >> 28) & 3u;
    const uint32_t kind = attribute >> 30;
    if (renderer->HasPropertyBlock())
    {
        const RendererPropertyStorage& storage = renderer->GetOrCreatePropertyBlock();
        if (const CustomPropertyRecord* record = FindPropertyRecord(storage, property))
        {
            const float* values = storage.values.data() + record->offset;
            if (kind == kFloat && record->rows == 1 && record->columns == 1)
                return values[0];
            if (kind != kFloat && record->rows == 1 && record->columns == 4)
            {
                const float value = values[component];
                return kind == kColorComponent && component < 3 && IsLinearProject() ? LinearToGammaSpace(value) : value;
            }
        }
    }
    for (const PPtr<Material>& slot : renderer->GetMaterials())
    {
        Material* material = ResolveSlotMaterial(slot);
        if (material == nullptr || !material->HasProperty(property))
            continue;
        if (kind == kFloat)
            return material->GetFloat(property);
        const ColorRGBAf color = material->GetColor(property);
        const float values[4] = {color.r, color.g, color.b, color.a};
        return values[component];
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::WriteFloat(const CurveTarget& target, float value)
{
    Renderer* renderer = BindingTargetRenderer(target);
    if (renderer == nullptr)
        return;
    const uint32_t attribute = static_cast<uint32_t>(target.address);
    const int32_t property = static_cast<int32_t>(attribute & kPropertyMask);
    const uint32_t component = (attribute >> 28) & 3u;
    const uint32_t kind = attribute >> 30;
    RendererPropertyStorage& storage = renderer->GetOrCreatePropertyBlock();
    if (kind == kFloat)
    {
        if (float* values = FindOrAddValues(storage, property, 1, renderer->GetInstanceID()))
            values[0] = value;
    }
    else if (kind == kVectorComponent || kind == kColorComponent)
    {
        if (kind == kColorComponent && component < 3 && IsLinearProject())
            value = GammaToLinearSpace(value);
        if (float* values = FindOrAddValues(storage, property, 4, renderer->GetInstanceID()))
            values[component] = value;
    }
    renderer->CommitPropertyBlock();
}

void RegisterRendererAnimationBindings()
{
    if (g_MaterialBinding == nullptr)
        g_MaterialBinding = new RendererAnimationBinding();
    if (g_PropertyBinding == nullptr)
        g_PropertyBinding = new RendererMaterialAnimationBinding();
    RegisterCustomAnimationBinding(Renderer::kClassID, kCustomBindingRendererMaterial, g_MaterialBinding);
    RegisterCustomAnimationBinding(Renderer::kClassID, kCustomBindingRendererMaterialProperty, g_PropertyBinding);
}

void CleanupRendererAnimationBindings()
{
    if (GetCustomAnimationBinding(kCustomBindingRendererMaterial) == g_MaterialBinding)
        RegisterCustomAnimationBinding(0, kCustomBindingRendererMaterial, nullptr);
    if (GetCustomAnimationBinding(kCustomBindingRendererMaterialProperty) == g_PropertyBinding)
        RegisterCustomAnimationBinding(0, kCustomBindingRendererMaterialProperty, nullptr);
    delete g_MaterialBinding;
    delete g_PropertyBinding;
    g_MaterialBinding = nullptr;
    g_PropertyBinding = nullptr;
}
