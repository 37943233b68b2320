#pragma once

#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

// Gives the listed materials (the GUI atlases) the texture that suits the device: the resources'
// "AtlasAltTextures/<material>_High" on a "Medium", "High" or "Very High" device, "_Low" on any
// other; without the variant the "_Low" one. Swaps once at start; other scenes (the daily login)
// find it by the name "TexturePerformanceSwaper" and swap single materials.
namespace Game
{
struct TexturePerformanceSwaper : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TexturePerformanceSwaper, KestoEngine::MonoBehaviour)

    static constexpr const char* kFolder = "AtlasAltTextures/";
    // The property a shader samples its atlas from in place of the main texture.
    static constexpr const char* kAtlasProperty = "_MainTexi";

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Material*>*, mats)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, Quality)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    void ctor();
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, manualSwitchTexture, KestoEngine::Material* m)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setTexturesToNorm)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setTexturesToHigh)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, defaultTexture, KestoEngine::Material* m)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, QualityBridge)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setTexture, KestoEngine::Material* m, KestoEngine::Texture2D* t)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, AssetName, lintra::String* name, lintra::String* suffix)

private:
    void changeTextureinAtlas();
    void FindQuality();
    // The quality's variant of one material, else its "_Low" one.
    void SwapMaterial(KestoEngine::Material* m, lintra::String* suffix);
    // The 2D texture "AtlasAltTextures/<material><suffix>", or null.
    KestoEngine::Texture2D* Variant(KestoEngine::Material* m, const char* suffix);
};
} // namespace Game
