#include "Kits/GuiKit/dfLabel.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_STRUCT(dfPadding, "Assembly-CSharp.dll", "", "dfPadding", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(left, lintra::kFieldPublic)
    LINTRA_FIELD(right, lintra::kFieldPublic)
    LINTRA_FIELD(top, lintra::kFieldPublic)
    LINTRA_FIELD(bottom, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(dfLabel, "Assembly-CSharp.dll", "", "dfLabel", dfControl, lintra::kClassPublic)
LINTRA_END()
// clang-format on

lintra::String* dfLabel::get_Text()
{
    return text;
}

void dfLabel::set_Text(lintra::String* value)
{
    text = value;
}

KestoEngine::Color32 dfLabel::get_ShadowColor()
{
    return shadowColor;
}

void dfLabel::set_ShadowColor(KestoEngine::Color32 value)
{
    shadowColor = value;
}

KestoEngine::Color32 dfLabel::get_DisabledColor()
{
    return disabledColor;
}

void dfLabel::set_DisabledColor(KestoEngine::Color32 value)
{
    disabledColor = value;
}

dfPadding dfLabel::get_Padding()
{
    return padding;
}

void dfLabel::set_Padding(dfPadding value)
{
    padding = value;
}

void LinkLabelClasses()
{
}
