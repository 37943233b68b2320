#include "ScriptingAPI/Math/ValueTypeSupport.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraNumberFormat.h"

namespace KestoEngine
{
void RaiseIndexOutOfRange(const char* message)
{
    lintra::Raise(lintra::ExceptionKind::IndexOutOfRange, message);
}

namespace
{
template <class Element, class Make>
lintra::String* FormatArguments(const char* format, std::initializer_list<Element> values, Make&& make)
{
    auto* arguments =
        lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), static_cast<intptr_t>(values.size()));
    int32_t index = 0;
    for (const Element& value : values)
        arguments->Elements()[index++] = make(value);
    return System::StringMembers::Format(System::StringMembers::FromUTF8(format), arguments);
}
} // namespace

lintra::String* FormatFloats(const char* format, std::initializer_list<float> values)
{
    return FormatArguments(format, values, [](float value) { return lintra::BoxValue(value); });
}

lintra::String* FormatTexts(const char* format, std::initializer_list<lintra::String*> texts)
{
    return FormatArguments(format, texts, [](lintra::String* text) { return static_cast<lintra::Object*>(text); });
}

lintra::String* FormatFloat(float value, lintra::String* format)
{
    return System::StringMembers::FromUTF8(lintra::FormatReal(value, System::StringMembers::ToUTF8(format), true));
}
} // namespace KestoEngine
