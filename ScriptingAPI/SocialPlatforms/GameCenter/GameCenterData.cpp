#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterData.h"

#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/SocialPlatforms/SocialText.h"

namespace KestoEngine::SocialPlatforms::GameCenter
{
constexpr const char* kNamespace = "KestoEngine.SocialPlatforms.GameCenter";

// clang-format off
LINTRA_STRUCT(GcUserProfileData, "KestoEngine.dll", kNamespace, "GcUserProfileData", lintra::kClassNotPublic)
    LINTRA_FIELD(userName, lintra::kFieldPublic)
    LINTRA_FIELD(userID, lintra::kFieldPublic)
    LINTRA_FIELD(isFriend, lintra::kFieldPublic)
    LINTRA_FIELD(image, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(GcAchievementDescriptionData, "KestoEngine.dll", kNamespace, "GcAchievementDescriptionData", lintra::kClassNotPublic)
    LINTRA_FIELD(m_Identifier, lintra::kFieldPublic)
    LINTRA_FIELD(m_Title, lintra::kFieldPublic)
    LINTRA_FIELD(m_Image, lintra::kFieldPublic)
    LINTRA_FIELD(m_AchievedDescription, lintra::kFieldPublic)
    LINTRA_FIELD(m_UnachievedDescription, lintra::kFieldPublic)
    LINTRA_FIELD(m_Hidden, lintra::kFieldPublic)
    LINTRA_FIELD(m_Points, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(GcAchievementData, "KestoEngine.dll", kNamespace, "GcAchievementData", lintra::kClassNotPublic)
    LINTRA_FIELD(m_Identifier, lintra::kFieldPublic)
    LINTRA_FIELD(m_PercentCompleted, lintra::kFieldPublic)
    LINTRA_FIELD(m_Completed, lintra::kFieldPublic)
    LINTRA_FIELD(m_Hidden, lintra::kFieldPublic)
    LINTRA_FIELD(m_LastReportedDate, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(GcScoreData, "KestoEngine.dll", kNamespace, "GcScoreData", lintra::kClassNotPublic)
    LINTRA_FIELD(m_Category, lintra::kFieldPublic)
    LINTRA_FIELD(m_ValueLow, lintra::kFieldPublic)
    LINTRA_FIELD(m_ValueHigh, lintra::kFieldPublic)
    LINTRA_FIELD(m_Date, lintra::kFieldPublic)
    LINTRA_FIELD(m_FormattedValue, lintra::kFieldPublic)
    LINTRA_FIELD(m_PlayerID, lintra::kFieldPublic)
    LINTRA_FIELD(m_Rank, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkGameCenterDataClasses()
{
}

System::DateTime DateFromUnixSeconds(int32_t seconds)
{
    return System::DateTime::New(1970, 1, 1).AddTicks(int64_t{seconds} * System::TimeSpan::TicksPerSecond);
}

int64_t ScoreValue(int32_t low, int32_t high)
{
    // Shifted as unsigned: a negative high half is the score's sign, not an overflow.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                static_cast<uint64_t>(static_cast<uint32_t>(low)));
}

Impl::UserProfile* GcUserProfileData::ToUserProfile()
{
    return Impl::UserProfile::New(userName, userID, isFriend == 1, UserState::Offline, image);
}

void GcUserProfileData::AddToArray(lintra::ArrayOf<Impl::UserProfile*>*& array, int32_t number)
{
    if (array != nullptr && number >= 0 && number < array->Length())
        array->Elements()[number] = ToUserProfile();
    else
        Debug::Log(Impl::ManagedText("Index number out of bounds when setting user data"));
}

Impl::AchievementDescription* GcAchievementDescriptionData::ToAchievementDescription()
{
    return Impl::AchievementDescription::New(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                             m_UnachievedDescription, m_Hidden != 0, m_Points);
}

Impl::Achievement* GcAchievementData::ToAchievement()
{
    return Impl::Achievement::New(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                  DateFromUnixSeconds(m_LastReportedDate));
}

Impl::Score* GcScoreData::ToScore()
{
    return Impl::Score::New(m_Category, ScoreValue(m_ValueLow, m_ValueHigh), m_PlayerID, DateFromUnixSeconds(m_Date),
                            m_FormattedValue, m_Rank);
}
} // namespace KestoEngine::SocialPlatforms::GameCenter
