#include "Game/Shell/ScreenShotLoader.h"

#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/IMGUI/GUI.h"

#include <algorithm>

namespace Game
{
// clang-format off
LINTRA_CLASS(ScreenShotLoader, "Assembly-CSharp.dll", "", "ScreenShotLoader", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(gameManager, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
System::Collections::IteratorBlock SnapAfterDelay(ScreenShotLoader* self, int32_t width, int32_t height)
{
    co_yield KestoEngine::WaitForSeconds::New(ScreenShotLoader::kSnapshotDelaySeconds);
    self->Snap(width, height);
}
} // namespace

void ScreenShotLoader::ctor()
{
    MonoBehaviour::ctor();
    alpha = 1.0f;
}

void ScreenShotLoader::setSceneID(int32_t i)
{
    sceneID = i;
}

void ScreenShotLoader::Start()
{
    gameManager = GameManager::instance;
    KestoEngine::Object::DontDestroyOnLoad(get_gameObject());
    StartCoroutine(TakeSnapshot(KestoEngine::Screen::get_width(), KestoEngine::Screen::get_height()));
}

System::Collections::IEnumerator* ScreenShotLoader::TakeSnapshot(int32_t width, int32_t height)
{
    return SnapAfterDelay(this, width, height);
}

void ScreenShotLoader::Snap(int32_t width, int32_t height)
{
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(width, height, KestoEngine::TextureFormat::RGB24, true);
    texture->ReadPixels(KestoEngine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    texture->Apply();
    snapshot = texture;
    shoulddrawtexture = true;
    gogtoScene();
}

void ScreenShotLoader::gogtoScene()
{
    if (gameManager == nullptr)
        return;
    switch (sceneID)
    {
    case kAnalysisScene: gameManager->GoToAnalysisScene(false); break;
    case kStartScene: gameManager->GoToStartScene(); break;
    case kStoryScene: gameManager->GoToStory(); break;
    default: break; // the photograph fades over the scene of now
    }
}

void ScreenShotLoader::OnGUI()
{
    if (shoulddrawtexture)
        showscreen();
}

void ScreenShotLoader::showscreen()
{
    KestoEngine::GUI::set_color(KestoEngine::Color(1.0f, 1.0f, 1.0f, alpha));
    KestoEngine::GUI::DrawTexture(KestoEngine::Rect(0.0f, fall, static_cast<float>(KestoEngine::Screen::get_width()),
                                                    static_cast<float>(KestoEngine::Screen::get_height())),
                                  snapshot);
    const float speed = fallspeed;
    alpha -= speed * 0.1f;
    fall += speed;
    fallspeed = std::min(speed + kFallAcceleration, kMostFallSpeed);
    if (alpha < kGoneAlpha)
    {
        shoulddrawtexture = false;
        KestoEngine::Object::Destroy(get_gameObject());
    }
}

void ScreenShotLoader::OnDestroy()
{
    // A screen-sized mipmapped texture a transition: freed with the component rather than left
    // for the engine's clean-up of unused assets.
    if (snapshot != nullptr)
        KestoEngine::Object::Destroy(snapshot);
    snapshot = nullptr;
}
} // namespace Game
