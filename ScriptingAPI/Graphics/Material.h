#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <cstdint>

namespace KestoEngine
{
struct Shader;
struct Texture;

// A material as scripts hold it: renderers hand it out, and scripts make new ones from a
// shader, from shader text or as a copy of another material. Members that take a property name
// turn it into a property ID on every call (nothing is cached here).
struct Material : Object
{
    LINTRA_OBJECT(Material, Object)

    // A material of a new shader made from the text; text that does not parse draws with the
    // error shader.
    void ctor(lintra::String* contents);
    void ctor(Shader* shader);
    // A copy of the source's shader and saved properties.
    void ctor(Material* source);

    Shader* get_shader();
    void set_shader(Shader* value);
    // The "_Color" property.
    Color get_color();
    void set_color(Color value);
    // The "_MainTex" property.
    Texture* get_mainTexture();
    void set_mainTexture(Texture* value);
    void set_mainTextureOffset(Vector2 value);
    void set_mainTextureScale(Vector2 value);

    Color GetColor(int32_t nameID);
    Color GetColor(lintra::String* propertyName);
    void SetColor(int32_t nameID, Color color);
    void SetColor(lintra::String* propertyName, Color color);
    Texture* GetTexture(int32_t nameID);
    Texture* GetTexture(lintra::String* propertyName);
    void SetTexture(int32_t nameID, Texture* texture);
    void SetTexture(lintra::String* propertyName, Texture* texture);
    void SetTextureOffset(lintra::String* propertyName, Vector2 offset);
    void SetTextureScale(lintra::String* propertyName, Vector2 scale);
    void SetFloat(int32_t nameID, float value);
    void SetFloat(lintra::String* propertyName, float value);
    // Stored as the float property of that name.
    void SetInt(lintra::String* propertyName, int32_t value);
    bool HasProperty(int32_t nameID);
    bool HasProperty(lintra::String* propertyName);
    void set_renderQueue(int32_t value);
    // Sets the device up for the pass; Graphics.DrawMeshNow then draws with it. False for a pass
    // the shader lacks or one that cannot be applied.
    bool SetPass(int32_t pass);

    static void Internal_CreateWithString(Material* mono, lintra::String* contents);
    static void Internal_CreateWithShader(Material* mono, Shader* shader);
    static void Internal_CreateWithMaterial(Material* mono, Material* source);
    static void INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color& color);
    static void INTERNAL_CALL_SetTextureOffset(Material* self, lintra::String* propertyName, Vector2& offset);
    static void INTERNAL_CALL_SetTextureScale(Material* self, lintra::String* propertyName, Vector2& scale);
};

void LinkMaterialClasses();
} // namespace KestoEngine
