#include "Game/Analysis/CelManager.h"

#include "Kits/ClassLibrary/System/String.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(CelManager, "Assembly-CSharp.dll", "", "CelManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

CelManager* CelManager::instance = nullptr;

void CelManager::Awake()
{
    if (instance == nullptr)
        instance = this;
}

void CelManager::set_awsDatasetVersion(AwsDatasetVersion version)
{
    awsDatasetVersion = version;
}

AwsDatasetVersion CelManager::get_awsDatasetVersion()
{
    return awsDatasetVersion;
}

void CelManager::NotifySceneChanged(lintra::String*)
{
    slidesFetchedThisScene = 0;
}

void CelManager::SetControlSlideAnswersFromPrefsString(lintra::String* text)
{
    controlSlideAnswers = System::StringMembers::IsNullOrEmpty(text) ? nullptr : text;
}

lintra::String* CelManager::GetControlSlideAnswersPrefsString()
{
    return controlSlideAnswers;
}

bool CelManager::DoControlSlideAnswersExist()
{
    return controlSlideAnswers != nullptr;
}

void CelManager::Init()
{
    slidesFetchedThisScene = 0;
}

void CelManager::ClearControlSlideAnswers()
{
    controlSlideAnswers = nullptr;
}
} // namespace Game
