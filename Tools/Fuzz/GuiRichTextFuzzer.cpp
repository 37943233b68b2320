// libFuzzer driver for the GUI kit's rich-text markup through layout: any text (with any wrap
// width) parses into runs whose links exist and lays out inside its width, never crashing on
// unclosed tags, unterminated attributes or broken surrogates.

#include "Tools/Fuzz/GuiMarkupLayout.h"

#include "Kits/GuiKit/dfMarkup.h"

// Plain functions over plain data: nothing of the engine to start.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    float wrapWidth = 0.0f;
    const std::u16string text = FuzzMarkupText(data, size, wrapWidth);
    CheckMarkupLayout(ParseRichTextMarkup(text), text.size(), wrapWidth);
    return 0;
}
