#pragma once

#include "Kits/GuiKit/dfControl.h"

// A one-line text field.
struct dfTextbox : dfControl
{
    LINTRA_OBJECT(dfTextbox, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, text)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Text, lintra::String* value)
};

void LinkTextboxClasses();
