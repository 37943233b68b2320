#pragma once
// The managed UI over the engine as the player starts it: every binding registered, the UI's
// classes, and a script manager; frames stepped by hand on an injected clock (time, then the
// coroutines, then the canvases' will-render), and test scripts that trace what the UI does.
#include "Runtime/Foundation/Log/LogSink.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/GraphicModifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KestoEngine
{
struct Font;
}

class Object;
class CanvasRenderer;
class TimeManager;
class DelayedCallManager;

namespace UISystemTests
{
// What the test scripts did, in order ("<object>: <what>").
std::vector<std::string>& Trace();
void ClearTrace();

// The screen the scripts' Screen.width, height and dpi answer with, for the canvas scaler's
// cases; every test starts with the real screen again. The answers are bound before the first
// test, so a script that asked first does not keep the real ones.
void InjectScreen(int32_t width, int32_t height, float dpi = 0.0f);

// A plain graphic: the base quad, each geometry rebuild traced.
struct PlainGraphic : KestoEngine::UI::Graphic
{
    LINTRA_OBJECT(PlainGraphic, KestoEngine::UI::Graphic)
    int32_t m_Fills;
    int32_t m_GeometryUpdates;
    // Marks itself dirty again from inside its own rebuild.
    bool m_MarkInsideRebuild;
    void UpdateGeometry() override;
    void OnFillVBO(VertexList* vbo) override;
    void Rebuild(KestoEngine::UI::CanvasUpdate update) override;
};

// A graphic that asks its font for glyphs from inside its own rebuild, as a text of another size
// on the same font does while the canvas rebuilds.
struct GlyphRequester : PlainGraphic
{
    LINTRA_OBJECT(GlyphRequester, PlainGraphic)
    KestoEngine::Font* m_Font;
    lintra::String* m_Characters;
    int32_t m_Size;
    void Rebuild(KestoEngine::UI::CanvasUpdate update) override;
};

// Counts the vertices it is handed; appends none.
struct CountingVertexModifier : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CountingVertexModifier, KestoEngine::MonoBehaviour)
    int32_t m_Calls;
    int32_t m_LastCount;
    void ModifyVertices(lintra::List<KestoEngine::UIVertex>* verts);
};

// A raycast filter that answers m_Valid and traces the question.
struct TracedFilter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TracedFilter, KestoEngine::MonoBehaviour)
    bool m_Valid;
    bool IsRaycastLocationValid(KestoEngine::Vector2 sp, KestoEngine::Camera* eventCamera);
};

// A canvas element that traces each stage it is rebuilt in; it may raise in one stage, or
// register itself again for graphic rebuild (or unregister) from inside PreRender.
struct TracedElement : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TracedElement, KestoEngine::MonoBehaviour)
    int32_t m_ThrowInStage; // -1: never
    bool m_RegisterInPreRender;
    bool m_UnregisterInPreRender;
    void Rebuild(KestoEngine::UI::CanvasUpdate executing);
    bool IsDestroyed();
};

struct LoggedEntry
{
    std::string message;
    LogType type;
};

// What reaches the log while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LoggedEntry>& Entries() const;
    int Count(const std::string& message) const;
    // The instance ID of each exception report's context object (0 without one).
    const std::vector<int32_t>& ExceptionContexts() const;
};

class UISystemTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    KestoEngine::GameObject* NewObject(const char* name, KestoEngine::GameObject* parent = nullptr);
    // A screen-overlay canvas on a new root with a rect transform.
    KestoEngine::Canvas* NewCanvas(const char* name);
    // A graphic of class T on a new object under `parent`, its rect centred, `size` big.
    template <class T>
    T* NewGraphic(const char* name, KestoEngine::GameObject* parent, KestoEngine::Vector2 size)
    {
        KestoEngine::GameObject* object = NewObject(name, parent);
        T* graphic = object->AddComponent<T>();
        EXPECT_NE(graphic, nullptr) << "a graphic adds its canvas renderer and rect transform";
        if (graphic != nullptr)
            graphic->get_rectTransform()->set_sizeDelta(size);
        return graphic;
    }
    // One frame as the player runs it: time, the coroutines, then the canvases' will-render.
    void StepFrame(double seconds = 0.1);
    // The end of the frame: the coroutines waiting for it.
    void EndFrame();
    void SetTimeScale(float scale);

    static const ::CanvasRenderer& Native(KestoEngine::CanvasRenderer* renderer);

    // The source's stored fields written and read into the target, with the UI assembly listed
    // by the script manager as the player's is (nested fields are stored only for the assemblies
    // it lists). True when the read neither failed nor stopped short of what was written.
    static bool StoreAndReadBack(lintra::Object* source, lintra::Object* target);

    double m_Now = 0.0;

private:
    static double VirtualNow(void* user);

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    ::Object* m_PreviousTime = nullptr;
    ::Object* m_PreviousCalls = nullptr;
    std::vector<int32_t> m_Made;
};

lintra::String* Text(const char* text);
std::string Utf8(lintra::String* text);
} // namespace UISystemTests
