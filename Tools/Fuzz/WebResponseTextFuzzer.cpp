// libFuzzer driver for what a web server sends a script: the input is a response-header block
// and a body (split at the first blank line). The block is parsed as WWW.ParseHTTPHeaderString
// does, its Content-Type chooses the text encoding as WWW.text does, and the body is decoded
// with it and escaped as URL and quoted-printable text. Every input must give upper-cased keys,
// an encoding, a decoded text and escapes of printable ASCII only; never a fault or a raise.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzScriptStart.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWTranscoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{

void CheckPrintable(const lintra::String* text)
{
    for (int32_t i = 0; i < text->length; ++i)
        if (text->Chars()[i] < 32 || text->Chars()[i] > 126)
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    StartScriptsForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\r\n\r\n");
    const std::string_view block = input.substr(0, split);
    const std::string_view body = split == std::string_view::npos ? std::string_view() : input.substr(split + 4);
    try
    {
        KestoEngine::WWW::HeaderDictionary* headers =
            KestoEngine::WWW::ParseHTTPHeaderString(lintra::NewStringUTF8(block.data(), block.size()));
        for (const auto entry : *headers)
            if (System::StringMembers::ToUTF8(entry.get_Key()) != System::StringMembers::ToUTF8(System::StringMembers::ToUpper(entry.get_Key())))
                __builtin_trap();
        System::Text::Encoding* encoding = KestoEngine::WWW::TextEncoderFor(headers);
        if (encoding == nullptr)
            __builtin_trap();
        auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(body.size()));
        for (size_t i = 0; i < body.size(); ++i)
            bytes->Elements()[i] = static_cast<uint8_t>(body[i]);
        lintra::String* text = encoding->GetString(bytes, 0, bytes->Length());
        if (text == nullptr)
            __builtin_trap();
        if (lintra::String* escaped = KestoEngine::WWW::EscapeURL(text, encoding); escaped != nullptr)
            CheckPrintable(escaped);
        CheckPrintable(KestoEngine::WWWTranscoder::QPEncode(text, System::Text::Encoding::get_UTF8()));
    }
    catch (const lintra::ManagedException&)
    {
        __builtin_trap();
    }
    return 0;
}
