#include "UI/Core/SetPropertyUtility.h"

#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(SetPropertyUtility, kUIAssembly, "KestoEngine.UI", "SetPropertyUtility", lintra::Object,
             lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_METHOD(SetColor, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkSetPropertyUtilityClasses()
{
}

bool SetPropertyUtility::SetColor(Color& currentValue, Color newValue)
{
    if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
        currentValue.a == newValue.a)
        return false;
    currentValue = newValue;
    return true;
}

bool SetPropertyUtility::ClassChanged(lintra::Object* currentValue, lintra::Object* newValue)
{
    if (currentValue == nullptr && newValue == nullptr)
        return false;
    return currentValue == nullptr || !currentValue->Equals(newValue);
}
} // namespace KestoEngine::UI
