#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/Achievement.h"
#include "ScriptingAPI/SocialPlatforms/AchievementDescription.h"
#include "ScriptingAPI/SocialPlatforms/Score.h"
#include "ScriptingAPI/SocialPlatforms/UserProfile.h"

#include <cstdint>

// The plain records the Game Center layer fills (fields in the order and width it writes
// them) and their conversions to the social model. Dates count whole seconds from 1970-01-01.
namespace KestoEngine::SocialPlatforms::GameCenter
{
struct GcUserProfileData
{
    lintra::String* userName;
    lintra::String* userID;
    int32_t isFriend;
    Texture2D* image;

    Impl::UserProfile* ToUserProfile();
    // Stores the profile at `number` when it lies inside the array; otherwise logs and leaves it.
    void AddToArray(lintra::ArrayOf<Impl::UserProfile*>*& array, int32_t number);
};

struct GcAchievementDescriptionData
{
    lintra::String* m_Identifier;
    lintra::String* m_Title;
    Texture2D* m_Image;
    lintra::String* m_AchievedDescription;
    lintra::String* m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;

    Impl::AchievementDescription* ToAchievementDescription();
};

struct GcAchievementData
{
    lintra::String* m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    int32_t m_LastReportedDate;

    Impl::Achievement* ToAchievement();
};

struct GcScoreData
{
    lintra::String* m_Category;
    int32_t m_ValueLow;
    int32_t m_ValueHigh;
    int32_t m_Date;
    lintra::String* m_FormattedValue;
    lintra::String* m_PlayerID;
    int32_t m_Rank;

    Impl::Score* ToScore();
};

// 1970-01-01 00:00:00 (kind unspecified) plus the seconds.
System::DateTime DateFromUnixSeconds(int32_t seconds);
// The high half times 2^32 plus the low half read as unsigned.
int64_t ScoreValue(int32_t low, int32_t high);

void LinkGameCenterDataClasses();
} // namespace KestoEngine::SocialPlatforms::GameCenter
