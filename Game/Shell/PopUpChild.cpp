#include "Game/Shell/PopUpChild.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(PopUpChild, "Assembly-CSharp.dll", "", "PopUpChild", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kAlternativeLine = "popUp Dissmissed By User with this unique method";

// The manager component by its class name on the object of that name; none when either is missing.
PopUpManager* NamedManager(const char* objectName, const char* className)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(objectName));
    return object != nullptr ? lintra::As<PopUpManager>(object->GetComponentByName(GameText(className))) : nullptr;
}
} // namespace

void PopUpChild::ctor()
{
    MonoBehaviour::ctor();
    managerName = System::StringMembers::Empty();
}

void PopUpChild::Start()
{
    const std::string wanted = GameUtf8(managerName);
    if (wanted.empty())
    {
        lintra::ArrayOf<KestoEngine::GameObject*>* tagged = KestoEngine::GameObject::FindGameObjectsWithTag(GameText(kManagerTag));
        for (int32_t i = 0; tagged != nullptr && i < tagged->Length(); ++i)
        {
            // The typed look-up finds every subclass, as the class name does.
            if (PopUpManager* found = tagged->At(i)->GetComponent<PopUpManager>())
            {
                popman = found;
                GameLog("Found a PopUpManager");
            }
        }
    }
    else if (wanted == "PopUpManager")
        popman = NamedManager("PopUpManager", "PopUpManager");
    else if (wanted == "DailyLogin")
    {
        // The overlay's own manager sits beside its controller on "Daily Login Manager".
        popman = NamedManager("DailyLoginPopUpManager", "DailyLoginPopUpManager");
        if (popman == nullptr)
            popman = NamedManager("Daily Login Manager", "DailyLoginPopUpManager");
    }
    Tweens = GetComponentsInChildren<dfTweenVector3>();
}

PopUpManager* PopUpChild::Manager(const char* report)
{
    if (popman == nullptr)
        GameError("[PopUpChild] \"" + GameUtf8(get_gameObject()->get_name()) + "\" has no PopUpManager to report " +
                  report + " to");
    return popman;
}

void PopUpChild::popUpDissmissedByUser()
{
    GameLog("popUp Dissmissed By User");
    if (PopUpManager* manager = Manager("popUpDissmissedByUser"))
        manager->popUpDissmissedByUser(get_gameObject()->get_name(), PopUpManager::kDismissed);
}

void PopUpChild::popUpDissmissedByUserYES()
{
    GameLog("YES popUp Dissmissed By User");
    if (PopUpManager* manager = Manager("popUpDissmissedByUser"))
        manager->popUpDissmissedByUser(get_gameObject()->get_name(), PopUpManager::kYes);
}

void PopUpChild::popUpDissmissedByUserNO()
{
    GameLog("NO popUp Dissmissed By User");
    if (PopUpManager* manager = Manager("popUpDissmissedByUser"))
        manager->popUpDissmissedByUser(get_gameObject()->get_name(), PopUpManager::kNo);
}

void PopUpChild::ReportAlternative(int32_t id)
{
    GameLog(kAlternativeLine);
    if (PopUpManager* manager = Manager("popUpDissmissedByUserALT"))
        manager->popUpDissmissedByUserALT(get_gameObject()->get_name(), id);
}

void PopUpChild::popUpDissmissedByUserALT0() { ReportAlternative(0); }
void PopUpChild::popUpDissmissedByUserALT1() { ReportAlternative(1); }
void PopUpChild::popUpDissmissedByUserALT2() { ReportAlternative(2); }
void PopUpChild::popUpDissmissedByUserALT3() { ReportAlternative(3); }
void PopUpChild::popUpDissmissedByUserALT4() { ReportAlternative(4); }
void PopUpChild::popUpDissmissedByUserALT5() { ReportAlternative(5); }
void PopUpChild::popUpDissmissedByUserALT6() { ReportAlternative(6); }
void PopUpChild::popUpDissmissedByUserALT7() { ReportAlternative(7); }
void PopUpChild::popUpDissmissedByUserALT8() { ReportAlternative(8); }
void PopUpChild::popUpDissmissedByUserALT9() { ReportAlternative(9); }
void PopUpChild::popUpDissmissedByUserALT10() { ReportAlternative(10); }

void PopUpChild::popUpEnded()
{
    GameLog("popUpEnded");
    // Without a manager the popup stays: nothing has taken the report of its end.
    PopUpManager* manager = Manager("popUpEnded");
    if (manager == nullptr)
        return;
    manager->popUpEnded(get_gameObject()->get_name());
    KestoEngine::Object::Destroy(get_gameObject());
}

void PopUpChild::popUpCustomTrigger()
{
    if (PopUpManager* manager = Manager("popUpCustomTrigger"))
        manager->popUpCustomTrigger(get_gameObject()->get_name());
}

void PopUpChild::KillitWithFire()
{
    KestoEngine::Object::Destroy(get_gameObject());
}

void PopUpChild::playTweenWithName(lintra::String* name)
{
    for (int32_t i = 0; Tweens != nullptr && i < Tweens->Length(); ++i)
    {
        dfTweenVector3* tween = Tweens->At(i);
        if (tween != nullptr && System::StringMembers::Equals(tween->get_TweenName(), name))
            tween->Play();
    }
}
} // namespace Game
