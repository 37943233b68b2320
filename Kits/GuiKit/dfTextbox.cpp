#include "Kits/GuiKit/dfTextbox.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_CLASS(dfTextbox, "Assembly-CSharp.dll", "", "dfTextbox", dfControl, lintra::kClassPublic)
LINTRA_END()
// clang-format on

lintra::String* dfTextbox::get_Text()
{
    return text;
}

void dfTextbox::set_Text(lintra::String* value)
{
    text = value;
}

void LinkTextboxClasses()
{
}
