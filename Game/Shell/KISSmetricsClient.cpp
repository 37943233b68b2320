#include "Game/Shell/KISSmetricsClient.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/Services/AnalyticsSettings.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Web/WWW.h"

#include <cmath>
#include <limits>
#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(KISSmetricsException, "Assembly-CSharp.dll", "", "KISSmetricsException", lintra::Exception, lintra::kClassPublic)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::Exception*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, lintra::Exception*))
LINTRA_END()
LINTRA_CLASS(MissingIdentityException, "Assembly-CSharp.dll", "", "MissingIdentityException", KISSmetricsException, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(KISSmetricsClient, "Assembly-CSharp.dll", "", "KISSmetricsClient", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(gameManager, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kSentLine = "Sending to Kiss successfully";
constexpr const char* kFailedLine = "Sending to Kiss UN-successfully";

// The generator of the identities, made at the first draw (tests fix its seed through
// System::SetRandomSeedSource).
System::Random* s_IdentityRandom = nullptr;

// Whole seconds: the value truncated toward zero, kept inside Int32 (NaN counts as 0).
int32_t WholeSeconds(float seconds)
{
    if (std::isnan(seconds))
        return 0;
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    if (seconds >= kLimit)
        return std::numeric_limits<int32_t>::max();
    if (seconds <= -kLimit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(seconds);
}

lintra::String* Number(int32_t value)
{
    return GameText(std::to_string(value));
}

PropertyDictionary* NewProperties()
{
    return PropertyDictionary::New();
}

System::Collections::IteratorBlock Fetch(lintra::String* url)
{
    auto* request = lintra::New<KestoEngine::WWW>(&lintra::ClassStorage<KestoEngine::WWW>());
    request->ctor(url);
    co_yield request;
    // Neither the URL nor the error text's request goes to the log: the query holds the key.
    GameLog(System::StringMembers::IsNullOrEmpty(request->get_error()) ? kSentLine : kFailedLine);
    request->Dispose();
}
} // namespace

void KISSmetricsException::ctor()
{
}

void KISSmetricsException::ctor(lintra::String* message)
{
    _message = message;
}

void KISSmetricsException::ctor(lintra::Exception* innerException)
{
    ctor(innerException != nullptr ? System::ExceptionMembers::get_Message(innerException) : nullptr, innerException);
}

void KISSmetricsException::ctor(lintra::String* message, lintra::Exception* innerException)
{
    _message = message;
    _innerException = innerException;
}

void MissingIdentityException::ctor()
{
    KISSmetricsException::ctor();
}

void KISSmetricsClient::Awake()
{
    KestoEngine::Object::DontDestroyOnLoad(get_gameObject());
    trackingBaseURL = Kits::AnalyticsSettings::get_baseURL();
    apiKey = Kits::AnalyticsSettings::get_apiKey();
}

void KISSmetricsClient::Start()
{
    gameManager = GameManager::instance;
}

GameManager* KISSmetricsClient::GameState()
{
    return gameManager != nullptr ? gameManager : GameManager::instance;
}

void KISSmetricsClient::setandSaveTempID()
{
    LoadPrefs();
    identity = RandomID;
    SavePrefs();
}

void KISSmetricsClient::LoadPrefs()
{
    // The default is made only when the key is absent, so a stored identity draws nothing.
    lintra::String* key = GameText(kIdentityKey);
    if (Kits::Prefs::HasKey(key))
    {
        RandomID = Kits::Prefs::GetString(key, System::StringMembers::Empty());
        return;
    }
    if (s_IdentityRandom == nullptr)
        s_IdentityRandom = System::Random::New();
    const int32_t extra = s_IdentityRandom->Next(0, kIdentityExtraLength + 1);
    RandomID = System::StringMembers::Concat(GameText(kIdentityPrefix), RandomString(kIdentityBaseLength + extra));
}

void KISSmetricsClient::SavePrefs()
{
    Kits::Prefs::SetString(GameText(kIdentityKey), RandomID);
}

void KISSmetricsClient::SetIdentity(lintra::String* s)
{
    // The events stay anonymous: a social-network account never becomes the identity.
    GameLog("[KISSmetrics] SetIdentity(" + GameUtf8(s) + ") ignored: the identity stays the stored random one");
}

lintra::String* KISSmetricsClient::RandomString(int32_t size)
{
    if (s_IdentityRandom == nullptr)
        s_IdentityRandom = System::Random::New();
    const std::string chars = _chars;
    std::string text;
    for (int32_t i = 0; i < size; ++i)
        text += chars[static_cast<size_t>(s_IdentityRandom->Next(0, static_cast<int32_t>(chars.size())))];
    return GameText(text);
}

void KISSmetricsClient::AddIdentity(PropertyDictionary* data)
{
    if (System::StringMembers::IsNullOrEmpty(identity))
    {
        auto* missing = lintra::New<MissingIdentityException>(&lintra::ClassStorage<MissingIdentityException>());
        missing->ctor();
        lintra::Raise(missing);
    }
    if (data == nullptr)
        lintra::RaiseNullReference();
    data->Add(GameText("_p"), identity);
}

void KISSmetricsClient::Record(lintra::String* name)
{
    Record(name, NewProperties());
}

void KISSmetricsClient::Record(lintra::String* name, PropertyDictionary* data)
{
    LINTRA_FRAME_AT(static_cast<void (KISSmetricsClient::*)(lintra::String*, PropertyDictionary*)>(&KISSmetricsClient::Record),
                    "KISSmetricsClient.cs", 1);
    GameManager* game = GameState();
    if (game == nullptr || !game->trackingOn)
        return;
    AddIdentity(data);
    data->Add(GameText("_n"), name);
    try
    {
        StartCoroutine(SendRequest(BuildUrl(GameText("e"), data)));
    }
    catch (lintra::ManagedException&)
    {
        // Delivery is best effort: the caller carries on.
    }
}

void KISSmetricsClient::Set(PropertyDictionary* data)
{
    LINTRA_FRAME_AT(&KISSmetricsClient::Set, "KISSmetricsClient.cs", 2);
    AddIdentity(data);
    try
    {
        StartCoroutine(SendRequest(BuildUrl(GameText("s"), data)));
    }
    catch (lintra::ManagedException& thrown)
    {
        auto* wrapped = lintra::New<KISSmetricsException>(&lintra::ClassStorage<KISSmetricsException>());
        wrapped->ctor(static_cast<lintra::Exception*>(thrown.Get()));
        lintra::Raise(wrapped);
    }
}

void KISSmetricsClient::Alias(lintra::String* identity1, lintra::String* identity2)
{
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("_p"), identity1);
    data->Add(GameText("_n"), identity2);
    StartCoroutine(SendRequest(BuildUrl(GameText("a"), data)));
}

lintra::String* KISSmetricsClient::BuildUrl(lintra::String* action, PropertyDictionary* data)
{
    if (data == nullptr)
        lintra::RaiseNullReference();
    std::string pairs;
    for (auto pair : *data)
    {
        if (!pairs.empty())
            pairs += "&";
        pairs += GameUtf8(KestoEngine::WWW::EscapeURL(pair.key)) + "=";
        if (pair.value != nullptr)
            pairs += GameUtf8(KestoEngine::WWW::EscapeURL(pair.value));
    }
    auto text = [](lintra::String* part) { return part != nullptr ? GameUtf8(part) : std::string(); };
    return GameText(text(trackingBaseURL) + text(action) + "?_k=" + text(apiKey) + "&" + pairs);
}

System::Collections::IEnumerator* KISSmetricsClient::SendRequest(lintra::String* urlForAction)
{
    return Fetch(urlForAction);
}

void KISSmetricsClient::sendFirstPlay()
{
    Record(GameText("Played for first time"));
}

void KISSmetricsClient::sendOnStartOfGameinNewDay()
{
    GameManager* game = GameState();
    if (game == nullptr || game->daysSinceFirstPlay < 1)
        return;
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Retention in day's"), Number(game->daysSinceFirstPlay));
    Record(GameText("Retention"), data);
}

void KISSmetricsClient::sendOnStartOfGame()
{
    GameManager* game = GameState();
    if (game == nullptr)
        return;
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Total Number ofPlays"), Number(game->CurrentPlayCountFOREVER));
    Record(GameText("Opened game"), data);
}

void KISSmetricsClient::sendOnEndofGame()
{
    sendSessionTime();
}

void KISSmetricsClient::sendSessionTime()
{
    GameManager* game = GameState();
    if (game == nullptr)
        return;
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Length of this session"), Number(WholeSeconds(KestoEngine::Time::get_time() - game->resumeTime)));
    data->Add(GameText("Time spent in game"), Number(WholeSeconds(KestoEngine::Time::get_realtimeSinceStartup())));
    Record(GameText("Closed"), data);
}

void KISSmetricsClient::sendinGameTime()
{
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Time spent in game"), Number(WholeSeconds(KestoEngine::Time::get_realtimeSinceStartup())));
    Record(GameText("Closed"), data);
}

void KISSmetricsClient::sendSlidesAnalysed()
{
    GameManager* game = GameState();
    if (game == nullptr)
        return;
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Number of slides Analysed"), Number(game->slidesAnalysed));
    Record(GameText("Slide Analysed"), data);
}

void KISSmetricsClient::sendReversiLevel()
{
    GameManager* game = GameState();
    if (game == nullptr)
        return;
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Highest level achieved"), Number(game->reversiLevelsWon));
    Record(GameText("Reversi level complete"), data);
}

void KISSmetricsClient::sendTimeSpentInAnalysis(float duration)
{
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Time spent in Analysis"), Number(WholeSeconds(duration)));
    Record(GameText("Analysis session completed"), data);
}

void KISSmetricsClient::SendServedLevel(const char* name)
{
    GameManager* game = GameState();
    if (game == nullptr)
        return;
    const int32_t level = game->GetReversiServedLevel();
    if (level < 1)
        return;
    PropertyDictionary* data = NewProperties();
    data->Add(GameText("Level number"), Number(level));
    Record(GameText(name), data);
}

void KISSmetricsClient::sendReversiLevelWon()
{
    SendServedLevel("Reversi level won");
}

void KISSmetricsClient::sendReversiLevelLost()
{
    SendServedLevel("Reversi level lost");
}
} // namespace Game
