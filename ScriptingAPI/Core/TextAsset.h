#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"

#include <cstdint>

namespace KestoEngine
{
// A text or blob of bytes the build took over unchanged (level files, tables): what
// Resources.Load of a text file answers.
struct TextAsset : Object
{
    LINTRA_OBJECT(TextAsset, Object)
    void ctor();
    // The contents as UTF-8 text, up to the first zero byte.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_text)
    // Every byte of the contents.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::ArrayOf<uint8_t>*, get_bytes)
    lintra::String* ToString() override;
};

void LinkTextAssetClasses();
} // namespace KestoEngine
