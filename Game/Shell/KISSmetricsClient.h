#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The analytics client on the game state's object: each event is one GET of the tracking
// endpoint with the API key, the player's anonymous identity and the event's properties, fired
// without waiting and never retried. The endpoint and the key are settings of the build
// (Kits.AnalyticsSettings); without an endpoint every request fails at once and nothing leaves
// the machine. The key travels in the query, so neither the URL nor its query is ever logged.
namespace Game
{
struct GameManager;

using PropertyDictionary = System::Collections::Generic::Dictionary<lintra::String*, lintra::String*>;

struct KISSmetricsException : lintra::Exception
{
    LINTRA_OBJECT(KISSmetricsException, lintra::Exception)

    void ctor();
    void ctor(lintra::String* message);
    // Takes the inner exception's message and keeps the inner exception.
    void ctor(lintra::Exception* innerException);
    void ctor(lintra::String* message, lintra::Exception* innerException);
};

// An event asked for before the identity exists; it carries the default exception message.
struct MissingIdentityException : KISSmetricsException
{
    LINTRA_OBJECT(MissingIdentityException, KISSmetricsException)

    void ctor();
};

struct KISSmetricsClient : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(KISSmetricsClient, KestoEngine::MonoBehaviour)

    static constexpr const char* _chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr const char* kIdentityKey = "RandomID";
    static constexpr const char* kIdentityPrefix = "Random_ID_";
    // A generated identity has kIdentityPrefix and 20 plus 0 to 7 characters.
    static constexpr int32_t kIdentityBaseLength = 20;
    static constexpr int32_t kIdentityExtraLength = 7;

    // Read from the settings when the client wakes; never logged.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, apiKey)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, identity)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, RandomID)
    // Registered in the class block, where the game state is a complete type.
    GameManager* gameManager;
    // The tracking endpoint's scheme and host ending in "/", empty when none is set.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, trackingBaseURL)

    // Engine messages.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

    // The identity.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setandSaveTempID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, LoadPrefs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SavePrefs)
    // Ignored: the identity stays the stored random one.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetIdentity, lintra::String* s)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, RandomString, int32_t size)

    // The service's three actions. Record honours the tracking setting and swallows a failure to
    // start the request; Set and Alias ignore the setting.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Record, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Record, lintra::String* name, PropertyDictionary* data)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Set, PropertyDictionary* data)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Alias, lintra::String* identity1, lintra::String* identity2)
    // Base URL, action, "?_k=", key, "&", then the escaped pairs in the order they were added.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, BuildUrl, lintra::String* action,
                          PropertyDictionary* data)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, SendRequest,
                          lintra::String* urlForAction)

    // The game's events.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendFirstPlay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendOnStartOfGameinNewDay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendOnStartOfGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendOnEndofGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendSessionTime)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendinGameTime)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendSlidesAnalysed)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendReversiLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendTimeSpentInAnalysis, float duration)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendReversiLevelWon)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendReversiLevelLost)

private:
    // The game state the events read: the one taken in Start, else the singleton.
    GameManager* GameState();
    // Adds "_p" (the identity) to the properties; no identity raises MissingIdentityException.
    void AddIdentity(PropertyDictionary* data);
    // The served level's event, skipped below level 1.
    void SendServedLevel(const char* name);
};
} // namespace Game
