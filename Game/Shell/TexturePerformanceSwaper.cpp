#include "Game/Shell/TexturePerformanceSwaper.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/RunTimeProfiler.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/Resources.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(TexturePerformanceSwaper, "Assembly-CSharp.dll", "", "TexturePerformanceSwaper", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
bool IsTier(const std::string& quality, std::initializer_list<const char*> tiers)
{
    for (const char* tier : tiers)
        if (quality == tier)
            return true;
    return false;
}
} // namespace

void TexturePerformanceSwaper::ctor()
{
    Quality = GameText("not yet found");
}

void TexturePerformanceSwaper::Start()
{
    FindQuality();
    changeTextureinAtlas();
}

void TexturePerformanceSwaper::setup()
{
    changeTextureinAtlas();
}

void TexturePerformanceSwaper::FindQuality()
{
    gameManager = GameManager::instance;
    Quality = RunTimeProfiler::NewPlain()->Quality();
}

lintra::String* TexturePerformanceSwaper::QualityBridge()
{
    return GameText(IsTier(GameUtf8(Quality), {"Medium", "High", "Very High"}) ? "_High" : "_Low");
}

lintra::String* TexturePerformanceSwaper::AssetName(lintra::String* name, lintra::String* suffix)
{
    return System::StringMembers::Concat(name, suffix);
}

KestoEngine::Texture2D* TexturePerformanceSwaper::Variant(KestoEngine::Material* m, const char* suffix)
{
    lintra::String* path = GameText(kFolder + GameUtf8(AssetName(m->get_name(), GameText(suffix))));
    return lintra::As<KestoEngine::Texture2D>(KestoEngine::Resources::Load(path));
}

void TexturePerformanceSwaper::setTexture(KestoEngine::Material* m, KestoEngine::Texture2D* t)
{
    lintra::String* property = GameText(kAtlasProperty);
    if (!m->HasProperty(property))
    {
        m->set_mainTexture(t);
        return;
    }
    // An empty atlas property marks a material that does not take variants this way.
    if (m->GetTexture(property) != nullptr)
        m->SetTexture(property, t);
}

void TexturePerformanceSwaper::SwapMaterial(KestoEngine::Material* m, lintra::String* suffix)
{
    if (KestoEngine::Texture2D* variant = Variant(m, GameUtf8(suffix).c_str()))
    {
        setTexture(m, variant);
        return;
    }
    KestoEngine::Texture2D* low = Variant(m, "_Low");
    if (low == nullptr)
        return;
    m->set_mainTexture(low);
    lintra::String* property = GameText(kAtlasProperty);
    if (m->HasProperty(property) && m->GetTexture(property) != nullptr)
        m->SetTexture(property, low);
}

void TexturePerformanceSwaper::changeTextureinAtlas()
{
    lintra::String* suffix = QualityBridge();
    for (int32_t i = 0; mats != nullptr && i < mats->Length(); ++i)
        if (KestoEngine::Material* m = mats->At(i))
            SwapMaterial(m, suffix);
    KestoEngine::Resources::UnloadUnusedAssets();
}

void TexturePerformanceSwaper::manualSwitchTexture(KestoEngine::Material* m)
{
    FindQuality();
    if (m != nullptr)
        SwapMaterial(m, QualityBridge());
    KestoEngine::Resources::UnloadUnusedAssets();
}

void TexturePerformanceSwaper::setTexturesToNorm()
{
    for (int32_t i = 0; mats != nullptr && i < mats->Length(); ++i)
        if (KestoEngine::Material* m = mats->At(i))
            if (KestoEngine::Texture2D* t = Variant(m, ""))
                setTexture(m, t);
    KestoEngine::Resources::UnloadUnusedAssets();
}

void TexturePerformanceSwaper::setTexturesToHigh()
{
    for (int32_t i = 0; mats != nullptr && i < mats->Length(); ++i)
    {
        KestoEngine::Material* m = mats->At(i);
        if (m == nullptr)
            continue;
        if (KestoEngine::Texture2D* t = Variant(m, "_High"))
            setTexture(m, t);
        KestoEngine::Texture* main = m->get_mainTexture();
        GameLog("HIGH! mats[i].mainTexture.name = " + (main != nullptr ? GameUtf8(main->get_name()) : std::string()));
    }
    KestoEngine::Resources::UnloadUnusedAssets();
}

void TexturePerformanceSwaper::defaultTexture(KestoEngine::Material* m)
{
    if (gameManager != nullptr && IsTier(GameUtf8(gameManager->QualityOverride), {"Low", "Medium", "High", "Very High"}))
        return;
    if (m == nullptr)
        return;
    if (KestoEngine::Texture2D* t = Variant(m, ""))
        setTexture(m, t);
    KestoEngine::Resources::UnloadUnusedAssets();
}
} // namespace Game
