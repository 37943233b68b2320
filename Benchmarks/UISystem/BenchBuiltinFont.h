#pragma once
// The built-in font's bytes as a dynamic font with its own glyph texture, and its script object,
// for the UI benchmarks' texts; released after the objects drawing with it are gone.
#include "Kits/Lintra/LintraCast.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Text/Font.h"

#include <fstream>
#include <iterator>
#include <vector>

struct BenchBuiltinFont
{
    ::Texture2D* texture = nullptr;
    ::Font* font = nullptr;
    KestoEngine::Font* scriptFont = nullptr;

    // Needs the script engine started.
    void Load()
    {
        texture = NewEngineObject<::Texture2D>(AwakeMode::CreatedFromCode, kMemTexture);
        font = NewEngineObject<::Font>(AwakeMode::CreatedFromCode, kMemFont);
        font->SetTexture(texture);
        std::ifstream file(GetBuiltinFontFilePath(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        font->SetDynamicFontData(bytes.data(), bytes.size(), 16);
        scriptFont = lintra::Cast<KestoEngine::Font>(CreateOrGetScriptingWrapper(font));
    }
    void Release()
    {
        DeleteObject(font);
        DeleteObject(texture);
        font = nullptr;
        texture = nullptr;
        scriptFont = nullptr;
    }
};
