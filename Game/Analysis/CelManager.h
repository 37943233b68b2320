#pragma once

#include "Game/Shell/AwsDatasetVersion.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The classification client, declared with what the game shell calls. Its issue gives the
// client; until then it keeps the dataset version, the control-slide answers text and a count of
// slides fetched in the current scene.
namespace Game
{
struct CelManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CelManager, KestoEngine::MonoBehaviour)

    static CelManager* instance;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, connectedAtLastConnectivityCheck)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, AwsDatasetVersion, awsDatasetVersion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, controlSlideAnswers)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, slidesFetchedThisScene)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_awsDatasetVersion, AwsDatasetVersion version)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, AwsDatasetVersion, get_awsDatasetVersion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NotifySceneChanged, lintra::String* sceneName)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetControlSlideAnswersFromPrefsString, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetControlSlideAnswersPrefsString)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, DoControlSlideAnswersExist)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Init)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ClearControlSlideAnswers)
};
} // namespace Game
