#include "ScriptingAPI/SocialPlatforms/AchievementDescription.h"

#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/SocialPlatforms/SocialText.h"

namespace KestoEngine::SocialPlatforms::Impl
{
// clang-format off
LINTRA_CLASS(AchievementDescription, "KestoEngine.dll", "KestoEngine.SocialPlatforms.Impl", "AchievementDescription", lintra::Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IAchievementDescription)
    LINTRA_FIELD(m_Title, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Image, lintra::kFieldPrivate)
    LINTRA_FIELD(m_AchievedDescription, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UnachievedDescription, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Hidden, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Points, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Id, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_id, lintra::kMethodPublic)
    LINTRA_METHOD(set_id, lintra::kMethodPublic)
    LINTRA_METHOD(get_title, lintra::kMethodPublic)
    LINTRA_METHOD(get_image, lintra::kMethodPublic)
    LINTRA_METHOD(get_achievedDescription, lintra::kMethodPublic)
    LINTRA_METHOD(get_unachievedDescription, lintra::kMethodPublic)
    LINTRA_METHOD(get_hidden, lintra::kMethodPublic)
    LINTRA_METHOD(get_points, lintra::kMethodPublic)
    LINTRA_METHOD(SetImage, kMethodInternal)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAchievementDescriptionClasses()
{
}

void AchievementDescription::ctor(lintra::String* id, lintra::String* title, Texture2D* image,
                                  lintra::String* achievedDescription, lintra::String* unachievedDescription,
                                  bool hidden, int32_t points)
{
    m_Id = id;
    m_Title = title;
    m_Image = image;
    m_AchievedDescription = achievedDescription;
    m_UnachievedDescription = unachievedDescription;
    m_Hidden = hidden;
    m_Points = points;
}

AchievementDescription* AchievementDescription::New(lintra::String* id, lintra::String* title, Texture2D* image,
                                                    lintra::String* achievedDescription,
                                                    lintra::String* unachievedDescription, bool hidden,
                                                    int32_t points)
{
    auto* description = lintra::New<AchievementDescription>(&lintra::ClassStorage<AchievementDescription>());
    description->ctor(id, title, image, achievedDescription, unachievedDescription, hidden, points);
    return description;
}

lintra::String* AchievementDescription::ToString()
{
    return ManagedText(TextOf(m_Id) + " - " + TextOf(m_Title) + " - " + TextOf(m_AchievedDescription) + " - " +
                       TextOf(m_UnachievedDescription) + " - " + std::to_string(m_Points) + " - " +
                       TextOf(m_Hidden));
}
} // namespace KestoEngine::SocialPlatforms::Impl
