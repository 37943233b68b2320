#include "ScriptingAPI/Text/TextEnums.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/Lintra/LintraRegistration.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_FontStyle = lintra::DefineValueType<FontStyle>(
    "KestoEngine.dll", "KestoEngine", "FontStyle", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_TextAnchor = lintra::DefineValueType<TextAnchor>(
    "KestoEngine.dll", "KestoEngine", "TextAnchor", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_TextAlignment = lintra::DefineValueType<TextAlignment>(
    "KestoEngine.dll", "KestoEngine", "TextAlignment", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_HorizontalWrapMode = lintra::DefineValueType<HorizontalWrapMode>(
    "KestoEngine.dll", "KestoEngine", "HorizontalWrapMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_VerticalWrapMode = lintra::DefineValueType<VerticalWrapMode>(
    "KestoEngine.dll", "KestoEngine", "VerticalWrapMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

static const bool s_FontStyleNames = System::EnumMembers::DefineNames<FontStyle>({{"Normal", FontStyle::Normal},
                                                                                  {"Bold", FontStyle::Bold},
                                                                                  {"Italic", FontStyle::Italic},
                                                                                  {"BoldAndItalic", FontStyle::BoldAndItalic}});

void LinkTextEnumClasses()
{
}
} // namespace KestoEngine
