#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraList.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/DestroyObject.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/ScriptingAPI/Core/EngineObjectTestSupport.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <functional>
#include <string>

namespace CanvasRendererApiTests
{
namespace
{
using KestoEngine::CanvasRenderer;
using KestoEngine::UIVertex;

const char* const kTooManyVertices = "Number of vertices set exceeds 65535, rendering of this element will be skipped";

class CanvasRendererApiTest : public GameObjectApiTest
{
protected:
    CanvasRenderer* NewRenderer(const char* name)
    {
        KestoEngine::GameObject* gameObject = NewGameObject(name);
        auto* renderer = lintra::As<CanvasRenderer>(gameObject->AddComponent(Text("CanvasRenderer")));
        EXPECT_NE(renderer, nullptr) << "the wrapper of a canvas renderer is the managed CanvasRenderer";
        return renderer;
    }

    static ::CanvasRenderer& Native(CanvasRenderer* renderer) { return *ScriptingObjectToCanvasRenderer(renderer); }

    static lintra::List<UIVertex>* ListOf(int32_t count)
    {
        auto* list = lintra::List<UIVertex>::New();
        for (int32_t i = 0; i < count; ++i)
        {
            UIVertex vertex = UIVertex::GetSimpleVert();
            vertex.position.x = static_cast<float>(i);
            list->Add(vertex);
        }
        return list;
    }

    static lintra::ArrayOf<UIVertex>* ArrayOf(int32_t count)
    {
        auto* array = lintra::NewArrayOf<UIVertex>(lintra::ClassOf<UIVertex>(), count);
        for (int32_t i = 0; i < count; ++i)
        {
            array->Elements()[i] = UIVertex::GetSimpleVert();
            array->Elements()[i].position.y = static_cast<float>(i);
        }
        return array;
    }
};

TEST_F(CanvasRendererApiTest, ColourMaskMaterialAndTextureReachTheEngine)
{
    CanvasRenderer* renderer = NewRenderer("Element");
    EXPECT_EQ(renderer->GetColor().r, 1.0f);
    renderer->SetColor(KestoEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    const KestoEngine::Color color = renderer->GetColor();
    EXPECT_EQ(color.r, 0.25f);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(color.b, 0.75f);

    auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    material->ctor(Text("Shader \"Plain\" { SubShader { Pass { } } }"));
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(4, 4);
    renderer->SetMaterial(material, texture);
    EXPECT_EQ(Native(renderer).GetMaterialID(), ScriptingObjectToMaterial(material)->GetInstanceID());
    EXPECT_EQ(Native(renderer).GetTextureID(), ScriptingObjectToTexture(texture)->GetInstanceID());
    renderer->SetMaterial(nullptr, nullptr);
    EXPECT_EQ(Native(renderer).GetMaterialID(), 0);
    EXPECT_EQ(Native(renderer).GetTextureID(), 0);

    renderer->set_isMask(true);
    EXPECT_TRUE(Native(renderer).GetIsMask());
    EXPECT_EQ(renderer->get_absoluteDepth(), -1) << "no canvas has batched it";
    DestroyObjectChecked(ScriptingObjectToTexture(texture), true);
    DestroyObjectChecked(ScriptingObjectToMaterial(material), true);
}

TEST_F(CanvasRendererApiTest, TheVertexGuardRefusesMoreThan65535Vertices)
{
    CanvasRenderer* renderer = NewRenderer("Element");
    const int32_t id = Native(renderer).GetInstanceID();
    struct Case
    {
        const char* what;
        std::function<void()> call;
        bool warned;
        int32_t handedOver;
    };
    lintra::List<UIVertex>* tooMany = ListOf(65536);
    lintra::List<UIVertex>* justEnough = ListOf(65535);
    lintra::ArrayOf<UIVertex>* four = ArrayOf(4);
    const std::vector<Case> cases = {
        {"a list of 65536", [&] { renderer->SetVertices(tooMany); }, true, 0},
        {"a list of 65535", [&] { renderer->SetVertices(justEnough); }, false, 65535},
        {"an array of 4 with size 10", [&] { renderer->SetVertices(four, 10); }, false, 4},
        {"an array with size 70000", [&] { renderer->SetVertices(four, 70000); }, true, 0},
        {"an array of 4 with size 3", [&] { renderer->SetVertices(four, 3); }, false, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engineobjecttest::ReportCapture capture;
        c.call();
        const bool warned = !capture.Reports().empty() && capture.Reports()[0].message == kTooManyVertices;
        EXPECT_EQ(warned, c.warned);
        if (warned)
        {
            EXPECT_EQ(capture.Reports()[0].instanceID, id) << "the renderer is the context";
        }
        EXPECT_EQ(Native(renderer).GetVertexCount(), c.handedOver);
    }
    EXPECT_EQ(tooMany->get_Count(), 0) << "the caller's list is emptied";
    EXPECT_EQ(justEnough->get_Count(), 65535);
    EXPECT_EQ(Native(renderer).GetVertices()[2].position.y, 2.0f);
}

TEST_F(CanvasRendererApiTest, ANullListOrADestroyedRendererRaises)
{
    CanvasRenderer* renderer = NewRenderer("Element");
    renderer->SetVertices(ListOf(4));
    const RaisedException nullList = CatchRaise([&] { renderer->SetVertices(static_cast<lintra::List<UIVertex>*>(nullptr)); });
    EXPECT_EQ(nullList.className, "System.NullReferenceException");
    EXPECT_EQ(Native(renderer).GetVertexCount(), 4) << "nothing reached the engine";

    DestroyObjectChecked(ScriptingObjectToGameObject(renderer->get_gameObject()), true);
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { renderer->SetColor(KestoEngine::Color()); }, [&] { renderer->GetColor(); },
             [&] { renderer->set_isMask(true); }, [&] { renderer->SetVertices(ListOf(4)); }, [&] { renderer->Clear(); },
             [&] { renderer->get_absoluteDepth(); }, [&] { renderer->SetMaterial(nullptr, nullptr); }})
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
}

TEST_F(CanvasRendererApiTest, TheSimpleVertexIsWhiteOpaqueFacingTheViewer)
{
    const UIVertex vertex = UIVertex::GetSimpleVert();
    EXPECT_EQ(vertex.position.x, 0.0f);
    EXPECT_EQ(vertex.normal.z, -1.0f);
    EXPECT_EQ(vertex.color.r, 255);
    EXPECT_EQ(vertex.color.a, 255);
    EXPECT_EQ(vertex.uv0.x, 0.0f);
    EXPECT_EQ(vertex.tangent.x, 1.0f);
    EXPECT_EQ(vertex.tangent.w, -1.0f);
    EXPECT_EQ(UIVertex::s_DefaultColor.g, 255);
    EXPECT_EQ(UIVertex::s_DefaultTangent.w, -1.0f);
}
} // namespace
} // namespace CanvasRendererApiTests
