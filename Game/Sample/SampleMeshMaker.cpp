#include "Game/Sample/SampleMeshMaker.h"

#include "Game/Sample/SampleLog.h"
#include "Game/Sample/SampleQuads.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(MeshMaker, "Assembly-CSharp.dll", "Sample", "MeshMaker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kCheckerSize = 64;
constexpr int32_t kCheckerSquare = 16;

KestoEngine::Texture2D* MakeChecker()
{
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(kCheckerSize, kCheckerSize);
    const KestoEngine::Color light(1.0f, 1.0f, 1.0f, 1.0f), dark(0.2f, 0.4f, 0.9f, 1.0f);
    for (int32_t y = 0; y < kCheckerSize; ++y)
        for (int32_t x = 0; x < kCheckerSize; ++x)
            texture->SetPixel(x, y, ((x / kCheckerSquare + y / kCheckerSquare) & 1) != 0 ? dark : light);
    texture->Apply();
    return texture;
}
} // namespace

void MeshMaker::Start()
{
    LINTRA_FRAME_AT(&MeshMaker::Start, "MeshMaker.cs", 12);
    // Data without the default resources has no "Diffuse": the text shader stands in.
    KestoEngine::Material* textured =
        lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    if (KestoEngine::Shader* diffuse = KestoEngine::Shader::Find(lintra::NewStringUTF8("Diffuse")))
        textured->ctor(diffuse);
    else
        textured->ctor(lintra::NewStringUTF8(kSampleMeshMakerShaderText));
    textured->set_color(KestoEngine::Color(1.0f, 0.9f, 0.6f, 1.0f));
    KestoEngine::Texture2D* checker = MakeChecker();
    textured->set_mainTexture(checker);
    ShowSampleQuad("Scripted Quad", KestoEngine::Vector3(-1.2f, 1.0f, -6.0f), MakeSampleQuad(), textured);

    auto* tinted = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    tinted->ctor(lintra::NewStringUTF8(kSampleMeshMakerShaderText));
    tinted->set_color(KestoEngine::Color(0.9f, 0.3f, 0.2f, 1.0f));
    ShowSampleQuad("Text Shader Quad", KestoEngine::Vector3(1.2f, 1.0f, -6.0f), MakeSampleQuad(), tinted);

    using System::StringMembers::Format;
    lintra::String* text =
        Format(lintra::NewStringUTF8("Made quads: {0} and {1}, checker {2}x{3}"),
               textured->get_shader()->get_name(), tinted->get_shader()->get_name(),
               lintra::BoxValue(checker->get_width()), lintra::BoxValue(checker->get_height()));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleMeshMaker()
{
}
} // namespace Sample
