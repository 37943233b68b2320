#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
struct CanvasRenderer;
struct Transform;
struct Material;
struct Texture;
} // namespace KestoEngine

// The sample's hand-painted canvas corner: a script that hands its canvas renderers their
// vertices itself, without the managed UI's graphics. When it wakes it paints a dark backdrop
// on its own renderer, a red quad overlapped by a checker-textured one, a mask whose blue child
// reaches past its edges, and a green quad under the nested canvas it holds (which sorts on its
// own, so it is drawn over the rest). On its second update it logs the order the canvas draws
// them in.
namespace Sample
{
struct CanvasPainter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CanvasPainter, KestoEngine::MonoBehaviour)

    int32_t m_Updates;
    KestoEngine::CanvasRenderer* m_Red;
    KestoEngine::CanvasRenderer* m_Checker;
    KestoEngine::CanvasRenderer* m_Mask;
    KestoEngine::CanvasRenderer* m_Masked;
    KestoEngine::CanvasRenderer* m_Over;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

    KestoEngine::CanvasRenderer* Paint(const char* name, KestoEngine::Transform* parent, KestoEngine::Material* material,
                                       KestoEngine::Texture* texture, float x0, float y0, float x1, float y1,
                                       uint32_t rgba);
};

// The corner, in canvas units: below the swatches in the canvas's top-right corner.
inline constexpr float kSamplePainterWidth = 52.0f;
inline constexpr float kSamplePainterHeight = 100.0f;
inline constexpr float kSamplePainterInsetX = 8.0f;
inline constexpr float kSamplePainterInsetY = 28.0f;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleCanvasPainter();
} // namespace Sample
