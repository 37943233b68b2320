#pragma once
// The overlay canvas the drawn-frame tests share, whatever device draws it: canvases and
// elements made from code and destroyed with their game objects at the end, a material of the
// built-in UI shader over a white texture, and the overlay frame itself.
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/UIClasses.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <algorithm>
#include <vector>

namespace canvas_overlay_scene
{
inline int32_t PropertyID(const char* name)
{
    return FastPropertyName::FromString(name);
}

// The white texture of materials without their own ("white" names no texture here).
inline Texture2D* MakeWhite(MadeObjects& made)
{
    Texture2D* texture = made.Make<Texture2D>();
    texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
    std::fill(texture->GetRawImageData(), texture->GetRawImageData() + 16, uint8_t{255});
    texture->Apply(false, false);
    return texture;
}

inline std::vector<UIVertex> Quad(float x0, float y0, float x1, float y1, ColorRGBA color)
{
    std::vector<UIVertex> quad(4);
    const Vector3f corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].position = corners[i];
        quad[i].normal = Vector3f(0, 0, -1);
        quad[i].color = color;
        quad[i].uv0 = uvs[i];
        quad[i].tangent = Vector4f(1, 0, 0, -1);
    }
    return quad;
}

inline Transform* TransformOf(Component* component)
{
    return component->GetGameObject()->GetTransform();
}

class CanvasSceneMaker
{
public:
    explicit CanvasSceneMaker(MadeObjects& made) : m_Made(made) {}
    CanvasSceneMaker(const CanvasSceneMaker&) = delete;
    CanvasSceneMaker& operator=(const CanvasSceneMaker&) = delete;
    ~CanvasSceneMaker() { DestroyAll(); }

    void DestroyAll()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectChecked(object, true);
        m_Objects.clear();
    }

    void SetShader(Shader* shader) { m_Shader = shader; }

    Material* MakeMaterial()
    {
        Material* material = m_Made.Make<Material>();
        material->SetShader(m_Shader);
        if (m_White == nullptr)
            m_White = MakeWhite(m_Made);
        material->SetTexture(PropertyID("_MainTex"), m_White);
        return material;
    }

    GameObject* MakeObject(const char* name, Transform* parent)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "RectTransform", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent, kLocalPositionStays);
        return gameObject;
    }

    Canvas* MakeCanvas(const char* name, Transform* parent, bool overrideSorting = false, int16_t order = 0)
    {
        GameObject* gameObject = MakeObject(name, parent);
        auto* canvas = static_cast<Canvas*>(AddComponentByName(*gameObject, "Canvas", nullptr));
        canvas->SetEnabled(false);
        canvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
        canvas->SetOverrideSorting(overrideSorting);
        canvas->SetSortingOrder(order);
        canvas->SetEnabled(true);
        return canvas;
    }

    CanvasRenderer* MakeElement(const char* name, Transform* parent, Material* material, Object* texture,
                                const std::vector<UIVertex>& vertices)
    {
        GameObject* gameObject = MakeObject(name, parent);
        auto* renderer = static_cast<CanvasRenderer*>(AddComponentByName(*gameObject, "CanvasRenderer", nullptr));
        renderer->SetMaterial(material, texture);
        renderer->SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
        return renderer;
    }

    Texture2D* MakeChecker()
    {
        Texture2D* texture = m_Made.Make<Texture2D>();
        texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0);
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const bool dark = ((x / 2 + y / 2) & 1) != 0;
                uint8_t* pixel = pixels + 4 * (y * 8 + x);
                pixel[0] = dark ? 40 : 250;
                pixel[1] = dark ? 60 : 250;
                pixel[2] = dark ? 200 : 250;
                pixel[3] = 255;
            }
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture;
    }

private:
    MadeObjects& m_Made;
    Shader* m_Shader = nullptr;
    Texture2D* m_White = nullptr;
    std::vector<int32_t> m_Objects;
};

// The overlay frame's elements, as the canvas holds them.
struct OverlayFrame
{
    Canvas* canvas = nullptr;
    Canvas* nested = nullptr;
    CanvasRenderer* mask = nullptr;
    // Tests the mask's bit.
    Material* masked = nullptr;
};

// A red quad under a checker-textured one (another texture, so above it), a nested canvas with
// its own sorting drawn over both, and a mask whose blue child shows only inside it.
inline OverlayFrame MakeOverlayFrame(CanvasSceneMaker& maker, Material* material)
{
    OverlayFrame frame;
    frame.canvas = maker.MakeCanvas("Canvas", nullptr);
    Transform* root = TransformOf(frame.canvas);
    maker.MakeElement("Red", root, material, nullptr, Quad(-40, -24, 0, 16, ColorRGBA(220, 40, 40, 255)));
    maker.MakeElement("Checker", root, material, maker.MakeChecker(), Quad(-20, -8, 20, 28, ColorRGBA(255, 255, 255, 255)));
    frame.nested = maker.MakeCanvas("Nested", root, true, 1);
    maker.MakeElement("Over", TransformOf(frame.nested), material, nullptr,
                      Quad(0, 0, 36, 24, ColorRGBA(60, 200, 80, 200)));
    frame.mask = maker.MakeElement("Mask", root, material, nullptr, Quad(10, -28, 40, -4, ColorRGBA(160, 160, 160, 255)));
    frame.mask->SetIsMask(true);
    frame.masked = maker.MakeMaterial();
    frame.masked->SetFloat(PropertyID("_StencilComp"), 3.0f);
    frame.masked->SetFloat(PropertyID("_Stencil"), 1.0f);
    frame.masked->SetFloat(PropertyID("_StencilReadMask"), 1.0f);
    maker.MakeElement("Masked", TransformOf(frame.mask), frame.masked, nullptr,
                      Quad(0, -32, 46, -14, ColorRGBA(40, 80, 230, 255)));
    // A bar after the mask's subtree that tests for the mask's bit, crossing where the mask
    // was: the closing entry has cleared the bit, so it shows nowhere.
    maker.MakeElement("After", root, frame.masked, nullptr, Quad(36, -30, 44, 30, ColorRGBA(230, 200, 40, 255)));
    return frame;
}
} // namespace canvas_overlay_scene
