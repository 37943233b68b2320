#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Gfx/TextureID.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdint>
#include <map>
#include <string>

class ShaderChannelMap;

class Material;
// Makes the object a renderer's own copy of a shared material starts from, for material classes
// with a clone of their own (procedural materials, class 185); the library that defines the
// class installs it. The Material part is copied after it.
using MaterialCloneFunction = Material* (*)(const Material& source);
void SetMaterialCloneFunction(int32_t classID, MaterialCloneFunction clone);

// Materials stand below the texture classes: they name the texture class by its table entry,
// which serializes as "PPtr<Texture>" all the same.
using TextureReference = BareClass<27>;

// One texture property as a material saves it: the texture with its tiling and offset.
struct MaterialTexEnv
{
    PPtr<TextureReference> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};

    static const char* GetTypeString() { return "TexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

// The property values a material saves, by property name. Vectors are saved as colours.
struct MaterialSavedProperties
{
    std::map<std::string, MaterialTexEnv> m_TexEnvs;
    std::map<std::string, float> m_Floats;
    std::map<std::string, ColorRGBAf> m_Colors;

    static const char* GetTypeString() { return "PropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

// What a material needs of a texture object: its device texture and dimension. The texture
// classes install it; without it textures bind as "no texture".
using MaterialTextureResolver = TextureID (*)(Object& texture, TextureDimension& outDimension);
void SetMaterialTextureResolver(MaterialTextureResolver resolver);
bool IsMaterialTextureResolverInstalled();
MaterialTextureResolver GetMaterialTextureResolver();
// The device texture of a texture object through the installed resolver; 0 without one.
TextureID ResolveTextureObjectID(Object& texture);

// A shader with the property values to draw it with. The values are saved by name; the
// property sheet the passes read is built from the shader's defaults and the saved values on
// first use, and kept in step by every setter.
class Material : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 21;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Material";
    static constexpr bool kIsAbstract = false;

    Material(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void Awaken(AwakeMode mode) override;
    int32_t GetMemoryUsage() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // A new material of the shader, named after it, its sheet built.
    static Material* CreateWithShader(Shader* shader, int32_t hideFlags, int32_t flags = 0);
    // A copy with the same shader, saved properties, keywords and queue.
    static Material* CreateFromMaterial(const Material& source, int32_t hideFlags);
    // Takes the shader, keywords, queue and saved properties of the source and builds the sheet.
    void CopyMaterialPart(const Material& source);
    // The engine's default material, made on first use.
    static Material* GetDefault();
    // The material itself when the owner already owns it, else a copy named with " (Instance)"
    // that the owner owns; a null material stands for the default material.
    static Material* GetInstantiatedMaterial(Material* material, const Object& owner, int32_t flags);

    // The shader, or the error shader when there is none (or it is missing).
    Shader* GetShader() const;
    // The shader the material names when it is there (and is a shader).
    Shader* GetShaderIfExists() const;
    const PPtr<Shader>& GetShaderPPtr() const { return m_Shader; }
    void SetShader(Shader* shader);

    // The colour is stored as given; the sheet gets it linear in a linear project when the shader
    // declares it a colour. GetColor answers the stored value.
    void SetColor(int32_t nameID, const ColorRGBAf& color);
    ColorRGBAf GetColor(int32_t nameID);
    void SetVectorComponent(int32_t nameID, int component, float value);
    void SetFloat(int32_t nameID, float value);
    // 0 when absent.
    float GetFloat(int32_t nameID);
    void SetTexture(int32_t nameID, Object* texture);
    Object* GetTexture(int32_t nameID) const;
    void SetTextureScale(int32_t nameID, const Vector2f& scale);
    void SetTextureOffset(int32_t nameID, const Vector2f& offset);
    Vector2f GetTextureScale(int32_t nameID) const;
    Vector2f GetTextureOffset(int32_t nameID) const;
    // Component 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTextureScaleOffsetComponent(int32_t nameID, int component, float value);
    // Matrices live in the sheet only; they are not saved.
    void SetMatrix(int32_t nameID, const float matrix[16]);
    bool HasProperty(int32_t nameID);
    void CopyPropertiesFrom(const Material& source);

    void EnableKeyword(const std::string& name);
    void DisableKeyword(const std::string& name);
    void CopyShaderKeywords(const ShaderKeywordSet& keywords);
    const ShaderKeywordSet& GetShaderKeywords() const { return m_KeywordSet; }
    const std::string& GetShaderKeywordsText() const { return m_ShaderKeywords; }

    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }
    // The custom queue, else the shader's.
    int32_t GetRenderQueue() const;
    int32_t GetActualRenderQueue() const { return GetRenderQueue(); }
    // The value of a tag of the shader, searching every subshader when asked; the default when none.
    std::string GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const;
    int GetPassCount() const;

    // The sheet the passes read, built when missing.
    const ShaderPropertySheet& GetProperties();
    void BuildPropertySheet();
    // Drops the built sheet; the next use builds it again.
    void InvalidateCachedProperties() { m_CachedState.InvalidateCachedProperties(); }
    bool IsPropertySheetBuilt() const { return m_CachedState.IsBuilt(); }
    const MaterialSavedProperties& GetSavedProperties() const { return m_SavedProperties; }

    // Sets up the pass of the material's own shader (the error shader after a swap); the vertex
    // channels to draw with, or null when the pass cannot be used.
    const ShaderChannelMap* ApplyPass(int pass);
    // The same for a given shader and subshader (-1: its active one).
    const ShaderChannelMap* ApplyPassWithShader(int pass, Shader& shader, int subShaderIndex);
    // The subshader's shadow-caster pass set up with the material's properties; null when none.
    ShaderPass* SetupShadowCasterPass(Shader& shader, int subShaderIndex, const ShaderChannelMap** outChannels = nullptr);
    // A hash of the values the shader's caster pass reads, for the caster sort key.
    uint32_t GetShadowCasterHash(Shader& shader);

private:
    ShaderKeywordSet CombinedKeywords() const;
    void SetSheetColor(int32_t nameID, const ColorRGBAf& color);
    void SetSheetTexture(int32_t nameID, const MaterialTexEnv& texEnv);
    // A read that ran past its data (the framework reported it) leaves the material's defaults.
    void AfterRead(bool readPastEnd);
    template <class TransferFunction>
    static constexpr bool IsReading()
    {
        if constexpr (requires { TransferFunction::kIsReading; })
            return TransferFunction::kIsReading;
        else
            return false;
    }

    PPtr<Shader> m_Shader;
    std::string m_ShaderKeywords;
    int32_t m_CustomRenderQueue = -1;
    MaterialSavedProperties m_SavedProperties;

    ShaderKeywordSet m_KeywordSet;
    ShaderPropertySheet m_Properties;
    MaterialCachedState m_CachedState;
    int32_t m_OwnerInstanceID = 0;
};

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Align();
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
    if constexpr (IsReading<TransferFunction>())
        AfterRead(transfer.GetCache().IsOutOfBounds());
}
