#include "Tools/ContentBuilder/ShortForms.h"

#include <charconv>
#include <cstdio>

namespace Content
{
namespace
{
// The values of the engine's enumerations these forms set.
constexpr int32_t kClearSolidColor = 2;
constexpr int32_t kClearDepthOnly = 3;
constexpr int32_t kClearNothing = 4;
constexpr int32_t kDirectionalLight = 1;

SceneField Field(const std::string& path, const std::string& value, int32_t line)
{
    return SceneField{path, value, true, line, {}};
}

bool Number(const std::string& word, float& value)
{
    const char* end = word.data() + word.size();
    return !word.empty() && std::from_chars(word.data(), end, value).ptr == end;
}

// The shortest text that reads back as the same float.
std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}
} // namespace

bool ExpandCamera(const std::vector<std::string>& settings, int32_t line, SceneComponent& camera, std::string& problem)
{
    camera = SceneComponent{SceneComponentKind::Native, "Camera", {}, {}, {}, {}, {}, line};
    camera.fields.push_back(Field("m_ClearFlags", std::to_string(kClearSolidColor), line));
    for (size_t i = 0; i + 1 < settings.size(); i += 2)
    {
        const std::string& name = settings[i];
        const std::string& value = settings[i + 1];
        float number = 0.0f;
        const bool isNumber = Number(value, number);
        if (name == "clear" && (value == "solid" || value == "depth" || value == "nothing"))
            camera.fields.front().value =
                std::to_string(value == "solid" ? kClearSolidColor : value == "depth" ? kClearDepthOnly : kClearNothing);
        else if (name == "orthographic" && isNumber && number > 0.0f)
        {
            camera.fields.push_back(Field("orthographic", "true", line));
            camera.fields.push_back(Field("orthographic size", value, line));
        }
        else if (name == "depth" && isNumber)
            camera.fields.push_back(Field("m_Depth", value, line));
        else if (name == "layer" && isNumber && number >= 0.0f && number < 32.0f &&
                 number == static_cast<float>(static_cast<int32_t>(number)))
            camera.fields.push_back(
                Field("m_CullingMask.m_Bits", std::to_string(1u << static_cast<int32_t>(number)), line));
        else if ((name == "near" || name == "far") && isNumber && number > 0.0f)
            camera.fields.push_back(Field(name == "near" ? "near clip plane" : "far clip plane", value, line));
        else
        {
            problem = "camera setting \"" + name + " " + value + "\" is none a camera takes";
            return false;
        }
    }
    return true;
}

bool ExpandLight(const std::vector<std::string>& settings, int32_t line, SceneComponent& light, std::string& problem)
{
    light = SceneComponent{SceneComponentKind::Native, "Light", {}, {}, {}, {}, {}, line};
    light.fields = {Field("m_Type", std::to_string(kDirectionalLight), line), Field("m_Color", "1 1 1 1", line)};
    for (size_t i = 0; i + 1 < settings.size(); i += 2)
    {
        float intensity = 0.0f;
        if (settings[i] != "intensity" || !Number(settings[i + 1], intensity) || intensity < 0.0f)
        {
            problem = "light setting \"" + settings[i] + " " + settings[i + 1] + "\" is none a light takes";
            return false;
        }
        light.fields.push_back(Field("m_Intensity", settings[i + 1], line));
    }
    return true;
}

std::vector<SceneComponent> ExpandQuad(const std::string& materialPath, int32_t line)
{
    SceneComponent filter{SceneComponentKind::Native, "MeshFilter", {}, {}, {}, {}, {}, line};
    filter.fields.push_back(Field("m_Mesh", kQuadMeshName, line));
    SceneComponent renderer{SceneComponentKind::Native, "MeshRenderer", {}, {}, {}, {}, {}, line};
    renderer.fields.push_back(Field("m_Materials", materialPath, line));
    return {filter, renderer};
}

SceneAsset ExpandSprite(const std::string& path, const std::string& texture, float width, float height,
                        float pixelsPerUnit, int32_t line)
{
    // Texture coordinates are made from the positions when the sprite wakes (settings bit 7):
    // a vertex at x units lies x * pixelsPerUnit + width / 2 pixels into the texture.
    constexpr int32_t kGenerateUVs = 1 << 7;
    const std::string halfWidth = FloatText(0.5f * width / pixelsPerUnit);
    const std::string halfHeight = FloatText(0.5f * height / pixelsPerUnit);
    const std::string rectangle = "0 0 " + FloatText(width) + " " + FloatText(height);
    SceneAsset sprite;
    sprite.className = "Sprite";
    sprite.path = path;
    sprite.line = line;
    sprite.fields = {Field("m_Rect", rectangle, line),
                     Field("m_PixelsToUnits", FloatText(pixelsPerUnit), line),
                     Field("m_RD.texture", texture, line),
                     Field("m_RD.vertices[0].pos", "-" + halfWidth + " -" + halfHeight + " 0", line),
                     Field("m_RD.vertices[1].pos", halfWidth + " -" + halfHeight + " 0", line),
                     Field("m_RD.vertices[2].pos", "-" + halfWidth + " " + halfHeight + " 0", line),
                     Field("m_RD.vertices[3].pos", halfWidth + " " + halfHeight + " 0", line),
                     // Clockwise as the sprite's front is seen, as every mesh's front faces.
                     SceneField{"m_RD.indices", "0", true, line, {"2", "1", "2", "3", "1"}},
                     Field("m_RD.textureRect", rectangle, line),
                     Field("m_RD.settingsRaw", std::to_string(kGenerateUVs), line),
                     Field("m_RD.uvTransform",
                           FloatText(pixelsPerUnit) + " " + FloatText(0.5f * width) + " " + FloatText(pixelsPerUnit) +
                               " " + FloatText(0.5f * height),
                           line)};
    return sprite;
}

SceneAsset ExpandMaterial(const std::string& path, const std::string& shader, const std::array<float, 4>& color,
                          int32_t line)
{
    SceneAsset material;
    material.className = "Material";
    material.path = path;
    material.line = line;
    std::string colour;
    for (float channel : color)
        colour += (colour.empty() ? "" : " ") + FloatText(channel);
    // A new property starts as zeros: the texture's scale is given as the engine gives it.
    material.fields = {Field("m_Shader", shader, line),
                       Field("m_SavedProperties.m_TexEnvs[_MainTex].m_Texture", kWhiteTextureName, line),
                       Field("m_SavedProperties.m_TexEnvs[_MainTex].m_Scale", "1 1", line),
                       Field("m_SavedProperties.m_Colors[_Color]", colour, line)};
    return material;
}
} // namespace Content
