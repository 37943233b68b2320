#pragma once

#include "Kits/GuiKit/dfButton.h"

// A button of the world HUD's potion row that knows the potion kind it stands for (0 the lives
// potion, 1 to 3 the special potions).
namespace Game
{
struct PotionButton : dfButton
{
    LINTRA_OBJECT(PotionButton, dfButton)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, PotionIndex)

    void ctor();
};
} // namespace Game
