#include "Game/Sample/SampleImageEffect.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(ImageEffect, "Assembly-CSharp.dll", "Sample", "ImageEffect", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ImageEffect::OnRenderImage(KestoEngine::RenderTexture* source, KestoEngine::RenderTexture* destination)
{
    LINTRA_FRAME_AT(&ImageEffect::OnRenderImage, "ImageEffect.cs", 12);
    if (tint == nullptr)
    {
        tint = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
        tint->ctor(lintra::NewStringUTF8(kSampleImageEffectShaderText));
    }
    KestoEngine::Graphics::Blit(source, destination, tint);
}

void LinkSampleImageEffect()
{
}
} // namespace Sample
