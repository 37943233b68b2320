// libFuzzer driver for what the Game Center layer hands the scripts' social platform: the input
// is a sequence of the layer's calls by name (clearing, filling and triggering friends, users
// and descriptions, whole achievement and score lists, the answers, a leaderboard's setters)
// with counts and indices from the bytes, null records and missing textures among them. With
// every callback slot listening, no call may fault, and after each one the cached arrays must
// still be arrays of profiles and descriptions, with a description load answered with the
// cache itself.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzScriptStart.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include <cstddef>
#include <cstdint>

namespace
{
using namespace KestoEngine::SocialPlatforms;
using namespace KestoEngine::SocialPlatforms::GameCenter;


// Reads the input a byte at a time; past its end every read is 0.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Small counts and indices around the arrays' bounds: -2 .. 9.
    int32_t Small() { return static_cast<int32_t>(Byte() % 12) - 2; }
};

// A static is a root of the collector, so the texture the calls of one input share stays alive.
KestoEngine::Texture2D* g_Texture = nullptr;
lintra::Array* g_DescriptionsAnswer = nullptr;
bool g_DescriptionsAnswered = false;

lintra::String* MaybeText(Reader& input, const char* text)
{
    return input.Byte() % 4 == 0 ? nullptr : System::StringMembers::FromUTF8(text);
}

KestoEngine::Texture2D* MaybeTexture(Reader& input)
{
    return input.Byte() % 3 == 0 ? nullptr : g_Texture;
}

GcUserProfileData UserRecord(Reader& input)
{
    return GcUserProfileData{MaybeText(input, "Ann"), MaybeText(input, "G:ann"), input.Small(), MaybeTexture(input)};
}

GcScoreData ScoreRecord(Reader& input)
{
    const int32_t low = static_cast<int32_t>(input.Byte()) << 24 | input.Byte();
    return GcScoreData{MaybeText(input, "board"), low, input.Small(), input.Small() * 86400,
                       MaybeText(input, "10"), MaybeText(input, "G:ann"), input.Small()};
}

void Call(const char* name, const std::function<void(ScriptingInvocation&)>& arguments, ScriptingObject owner = nullptr)
{
    InvokeGameCenterCallback(name, arguments, owner);
}

void CallWithInt(const char* name, int32_t value)
{
    Call(name, [value](ScriptingInvocation& invocation) { invocation.AddInt(value); });
}

void CallWithRecord(const char* name, Reader& input)
{
    GcUserProfileData record = UserRecord(input);
    const int32_t number = input.Small();
    Call(name, [&](ScriptingInvocation& invocation) {
        invocation.AddStruct(&record);
        invocation.AddInt(number);
    });
}

void CallWithImage(const char* name, Reader& input)
{
    KestoEngine::Texture2D* texture = MaybeTexture(input);
    const int32_t number = input.Small();
    Call(name, [&](ScriptingInvocation& invocation) {
        invocation.AddObject(texture);
        invocation.AddInt(number);
    });
}

void ListenOnEverySlot()
{
    GameCenterPlatform::s_AuthenticateCallback = System::DelegateFromLambda<BoolCallback>([](bool) {});
    GameCenterPlatform::s_FriendsCallback = System::DelegateFromLambda<BoolCallback>([](bool) {});
    GameCenterPlatform::s_ProgressCallback = System::DelegateFromLambda<BoolCallback>([](bool) {});
    GameCenterPlatform::s_ScoreCallback = System::DelegateFromLambda<BoolCallback>([](bool) {});
    GameCenterPlatform::s_LeaderboardCallback = System::DelegateFromLambda<BoolCallback>([](bool) {});
    GameCenterPlatform::s_ResetAchievements = System::DelegateFromLambda<BoolCallback>([](bool) {});
    GameCenterPlatform::s_UsersCallback =
        System::DelegateFromLambda<UsersCallback>([](lintra::ArrayOf<IUserProfile*>*) {});
    GameCenterPlatform::s_AchievementLoaderCallback =
        System::DelegateFromLambda<AchievementsCallback>([](lintra::ArrayOf<IAchievement*>* loaded) {
            if (loaded == nullptr)
                __builtin_trap();
        });
    GameCenterPlatform::s_ScoreLoaderCallback =
        System::DelegateFromLambda<ScoresCallback>([](lintra::ArrayOf<IScore*>* loaded) {
            if (loaded == nullptr)
                __builtin_trap();
        });
    GameCenterPlatform::s_AchievementDescriptionLoaderCallback =
        System::DelegateFromLambda<DescriptionsCallback>([](lintra::ArrayOf<IAchievementDescription*>* loaded) {
            g_DescriptionsAnswer = loaded;
            g_DescriptionsAnswered = true;
        });
}

template <class Element>
void CheckCache(lintra::ArrayOf<Element*>* cache)
{
    if (cache == nullptr)
        __builtin_trap();
    for (int32_t i = 0; i < cache->Length(); ++i)
        if (cache->Elements()[i] != nullptr && !lintra::IsInst<Element>(cache->Elements()[i]))
            __builtin_trap();
}

void CheckConsistency()
{
    CheckCache(GameCenterPlatform::s_friends);
    CheckCache(GameCenterPlatform::s_users);
    CheckCache(GameCenterPlatform::s_adCache);
    if (g_DescriptionsAnswered && g_DescriptionsAnswer != GameCenterPlatform::s_adCache)
        __builtin_trap();
    g_DescriptionsAnswered = false;
    if (Impl::LocalUser* user = GameCenterPlatform::m_LocalUser)
        if (user->get_friends() == nullptr)
            __builtin_trap();
}

void PlayOne(Reader& input, GcLeaderboard* board)
{
    switch (input.Byte() % 24)
    {
    case 0: return CallWithInt("AuthenticateCallbackWrapper", input.Small());
    case 1: return CallWithInt("ClearFriends", input.Small());
    case 2: return CallWithRecord("SetFriends", input);
    case 3: return CallWithImage("SetFriendImage", input);
    case 4: return CallWithInt("TriggerFriendsCallbackWrapper", input.Small());
    case 5: return CallWithInt("FriendsCallbackWrapper", input.Small());
    case 6: return CallWithInt("ClearUsers", input.Small());
    case 7: return CallWithRecord("SetUser", input);
    case 8: return CallWithImage("SetUserImage", input);
    case 9: return Call("TriggerUsersCallbackWrapper", nullptr);
    case 10: return CallWithInt("ClearAchievementDescriptions", input.Small());
    case 11:
    {
        GcAchievementDescriptionData record{MaybeText(input, "first"), MaybeText(input, "First"), MaybeTexture(input),
                                            MaybeText(input, "Done"),  MaybeText(input, "Not yet"), input.Small(),
                                            input.Small()};
        const int32_t number = input.Small();
        return Call("SetAchievementDescription", [&](ScriptingInvocation& invocation) {
            invocation.AddStruct(&record);
            invocation.AddInt(number);
        });
    }
    case 12: return CallWithImage("SetAchievementDescriptionImage", input);
    case 13: return Call("TriggerAchievementDescriptionCallback", nullptr);
    case 14:
    {
        const int32_t count = input.Small();
        lintra::ArrayOf<GcAchievementData>* list =
            count < 0 ? nullptr : lintra::NewArrayOf<GcAchievementData>(lintra::ClassOf<GcAchievementData>(), count);
        for (int32_t i = 0; list != nullptr && i < count; ++i)
            list->Elements()[i] = GcAchievementData{MaybeText(input, "first"), input.Byte() * 0.5, input.Small(),
                                                    input.Small(), input.Small() * 3600};
        return Call("AchievementCallbackWrapper", [list](ScriptingInvocation& invocation) { invocation.AddArray(list); });
    }
    case 15:
    case 20:
    {
        const int32_t count = input.Small();
        lintra::ArrayOf<GcScoreData>* list =
            count < 0 ? nullptr : lintra::NewArrayOf<GcScoreData>(lintra::ClassOf<GcScoreData>(), count);
        for (int32_t i = 0; list != nullptr && i < count; ++i)
            list->Elements()[i] = ScoreRecord(input);
        return Call(
            "ScoreLoaderCallbackWrapper", [list](ScriptingInvocation& invocation) { invocation.AddArray(list); });
    }
    case 16: return CallWithInt("ProgressCallbackWrapper", input.Small());
    case 17: return CallWithInt("ScoreCallbackWrapper", input.Small());
    case 18: return CallWithInt("LeaderboardCallbackWrapper", input.Small());
    case 19: return CallWithInt("TriggerResetAchievementCallback", input.Small());
    case 21:
    {
        const int32_t count = input.Small();
        lintra::ArrayOf<GcScoreData>* list =
            count < 0 ? nullptr : lintra::NewArrayOf<GcScoreData>(lintra::ClassOf<GcScoreData>(), count);
        for (int32_t i = 0; list != nullptr && i < count; ++i)
            list->Elements()[i] = ScoreRecord(input);
        return Call("SetScores", [list](ScriptingInvocation& invocation) { invocation.AddArray(list); }, board);
    }
    case 22:
    {
        GcScoreData record = ScoreRecord(input);
        return Call("SetLocalScore", [&](ScriptingInvocation& invocation) { invocation.AddStruct(&record); }, board);
    }
    default:
    {
        const int32_t range = input.Small();
        Call("SetMaxRange", [range](ScriptingInvocation& invocation) { invocation.AddInt(range); }, board);
        const bool titled = input.Byte() % 2 == 0;
        return Call(
            "SetTitle",
            [titled](ScriptingInvocation& invocation) {
                if (titled)
                    invocation.AddString("Best");
                else
                    invocation.AddObject(nullptr);
            },
            board);
    }
    }
}

// The shared texture and the stand-in photos made meanwhile go with the input.
void DestroyMadeTextures()
{
    DynamicArray<Object*> textures(kMemTempAlloc);
    FindObjectsOfClass(::Texture2D::kClassID, &textures, true);
    for (Object* texture : textures)
        DestroyObjectChecked(texture, true);
    g_Texture = nullptr;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    StartScriptsForFuzzing({"KestoEngine.dll"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<GameCenterPlatform>());
    GameCenterPlatform::StaticConstructor();
    ListenOnEverySlot();
    g_Texture = Impl::NewTexture(4, 4);
    GcLeaderboard* board = GcLeaderboard::New(Impl::Leaderboard::New());
    Reader input{data, size};
    for (int steps = 0; input.More() && steps < 256; ++steps)
    {
        PlayOne(input, board);
        CheckConsistency();
    }
    GameCenterPlatform::CallbackLog().clear();
    DestroyMadeTextures();
    return 0;
}
