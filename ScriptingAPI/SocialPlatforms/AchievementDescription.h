#pragma once

#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"

// KestoEngine.SocialPlatforms.Impl.AchievementDescription: what an achievement is, as the game
// declared it to the platform.
namespace KestoEngine::SocialPlatforms::Impl
{
struct AchievementDescription : IAchievementDescription
{
    LINTRA_OBJECT(AchievementDescription, IAchievementDescription)
    lintra::String* m_Title;
    Texture2D* m_Image;
    lintra::String* m_AchievedDescription;
    lintra::String* m_UnachievedDescription;
    bool m_Hidden;
    int32_t m_Points;
    lintra::String* m_Id;

    void ctor(lintra::String* id, lintra::String* title, Texture2D* image, lintra::String* achievedDescription,
              lintra::String* unachievedDescription, bool hidden, int32_t points);
    static AchievementDescription* New(lintra::String* id, lintra::String* title, Texture2D* image,
                                       lintra::String* achievedDescription, lintra::String* unachievedDescription,
                                       bool hidden, int32_t points);

    lintra::String* get_id() { return m_Id; }
    void set_id(lintra::String* value) { m_Id = value; }
    lintra::String* get_title() { return m_Title; }
    Texture2D* get_image() { return m_Image; }
    lintra::String* get_achievedDescription() { return m_AchievedDescription; }
    lintra::String* get_unachievedDescription() { return m_UnachievedDescription; }
    bool get_hidden() { return m_Hidden; }
    int32_t get_points() { return m_Points; }
    void SetImage(Texture2D* image) { m_Image = image; }
    // "<id> - <title> - <achievedDescription> - <unachievedDescription> - <points> - <hidden>".
    lintra::String* ToString() override;
};

void LinkAchievementDescriptionClasses();
} // namespace KestoEngine::SocialPlatforms::Impl
