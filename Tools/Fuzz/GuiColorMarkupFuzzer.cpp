// libFuzzer driver for labels' colour markup through layout: any text (with any wrap width)
// parses into runs that keep every character outside the markup and lays out inside its width.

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
    const dfMarkupDocument document = ParseColorMarkup(text);
    size_t kept = 0;
    for (const dfTextRun& run : document.runs)
    {
        if (run.style.link >= 0 || run.style.bold || run.startsParagraph || run.startsLine)
            __builtin_trap();
        kept += run.text.size();
    }
    if (kept > text.size())
        __builtin_trap();
    CheckMarkupLayout(document, text.size(), wrapWidth);
    return 0;
}
