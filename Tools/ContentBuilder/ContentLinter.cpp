#include "Tools/ContentBuilder/ContentLinter.h"

#include "Tools/ContentBuilder/GameNames.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Content
{
namespace
{
bool HasObject(const std::vector<SceneObject>& objects, const std::string& path)
{
    return std::any_of(objects.begin(), objects.end(), [&](const SceneObject& object) { return object.path == path; });
}

// GUI controls (the GUI kit's "df" classes) name their sprites in fields called "spriteName" or
// "...Sprite"; a game script's "go_...Sprite" is a scene object.
void LintSpriteFields(const std::string& fileName, const std::vector<SceneObject>& objects,
                      const std::vector<AtlasSprite>& sprites, std::vector<std::string>& problems)
{
    const auto isSpriteField = [](const std::string& name) {
        return name == "spriteName" || (name.size() > 6 && name.compare(name.size() - 6, 6, "Sprite") == 0);
    };
    for (const SceneObject& object : objects)
        for (const SceneComponent& component : object.components)
            for (const SceneField& field : component.fields)
                if (component.kind == SceneComponentKind::Script && component.name.rfind("df", 0) == 0 &&
                    isSpriteField(field.name) && !field.value.empty() &&
                    std::none_of(sprites.begin(), sprites.end(),
                                 [&](const AtlasSprite& sprite) { return sprite.name == field.value; }))
                    problems.push_back(fileName + ":" + std::to_string(field.line) + ": sprite \"" + field.value +
                                       "\" is not in the GUI atlas");
}

// A binding's target: an object of its own file, else the root of the resource prefab of that
// path (whose component then runs the bound method as the prefab asset's own).
const SceneObject* FindBindingTarget(const std::vector<SceneObject>& objects, const std::vector<ScenePrefab>& prefabs,
                                     const std::string& path)
{
    const auto object = std::find_if(objects.begin(), objects.end(),
                                     [&](const SceneObject& candidate) { return candidate.path == path; });
    if (object != objects.end())
        return &*object;
    const auto prefab = std::find_if(prefabs.begin(), prefabs.end(),
                                     [&](const ScenePrefab& candidate) { return candidate.path == path; });
    return prefab != prefabs.end() && !prefab->objects.empty() ? &prefab->objects.front() : nullptr;
}

void LintBindings(const std::string& fileName, const std::vector<SceneObject>& objects,
                  const std::vector<ScenePrefab>& prefabs, const MethodLookup& hasMethod,
                  std::vector<std::string>& problems)
{
    for (const SceneObject& object : objects)
        for (const SceneComponent& component : object.components)
        {
            if (component.kind != SceneComponentKind::Binding)
                continue;
            const std::string where = fileName + ":" + std::to_string(component.line) + ": binding target ";
            const SceneObject* target = FindBindingTarget(objects, prefabs, component.targetObject);
            if (target == nullptr)
                problems.push_back(where + "object \"" + component.targetObject + "\" is not in the file");
            else if (!hasMethod(component.targetComponent, component.targetMethod))
                problems.push_back(where + "\"" + component.targetComponent + "." + component.targetMethod +
                                   "\" is no method of the game's code");
            else
            {
                // The target object must carry the component the binding names.
                const bool carries = std::any_of(target->components.begin(), target->components.end(),
                                                 [&](const SceneComponent& other) {
                                                     return other.kind == SceneComponentKind::Script &&
                                                            other.name == component.targetComponent;
                                                 });
                if (!carries)
                    problems.push_back(where + "object \"" + component.targetObject + "\" has no " +
                                       component.targetComponent + " component");
            }
        }
}
// The form a text takes before it is written: the token's area word and number as words
// ("STORYtwentyfive" gives "Story twentyfive"), the token itself, or the table's fallback.
bool IsPlaceholderText(const std::string& token, const std::string& text)
{
    const auto lower = [](std::string value) {
        for (char& c : value)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return value;
    };
    size_t split = 0;
    while (split < token.size() && std::isupper(static_cast<unsigned char>(token[split])))
        ++split;
    const std::string area = lower(token.substr(0, split)), number = token.substr(split);
    const std::string said = lower(text);
    if (said == lower(token) || said == area + " " + lower(number) || said == area + number)
        return true;
    return said.size() > 3 && said[0] == 'l' && said.find('-') != std::string::npos &&
           said.substr(said.find('-') + 1) == lower(token);
}

// Every token has a text in each of the five languages, none of them the placeholder form, and
// a text of three words or more is translated rather than copied into all four other columns
// (single names, such as the game's, are the same in every language).
void LintLocalisation(const std::string& fileName, const std::vector<LocalisedText>& texts,
                      std::vector<std::string>& problems)
{
    for (const LocalisedText& text : texts)
    {
        const std::string where = fileName + ":" + std::to_string(text.line) + ": token \"" + text.token + "\" ";
        const std::string* columns[5] = {&text.english, &text.translations[0], &text.translations[1],
                                         &text.translations[2], &text.translations[3]};
        for (int i = 0; i < 5; ++i)
        {
            if (columns[i]->empty())
                problems.push_back(where + "has no " + kLocalisationColumns[i + 1] + " text");
            else if (IsPlaceholderText(text.token, *columns[i]))
                problems.push_back(where + "has a placeholder for its " + kLocalisationColumns[i + 1] + " text: \"" +
                                   *columns[i] + "\"");
        }
        const bool copied = std::all_of(text.translations.begin(), text.translations.end(),
                                        [&](const std::string& other) { return other == text.english; });
        if (copied && std::count(text.english.begin(), text.english.end(), ' ') >= 2 &&
            !IsPlaceholderText(text.token, text.english))
            problems.push_back(where + "has its English text copied into every other language");
    }
}
} // namespace

std::vector<std::string> LintContent(const ContentSources& sources, const MethodLookup& hasMethod)
{
    std::vector<std::string> problems;
    const std::set<std::string> scenes(sources.sceneNames.begin(), sources.sceneNames.end());
    for (const std::string& scene : RequiredSceneNames())
        if (scenes.count(scene) == 0)
            problems.push_back("scene \"" + scene + "\" is not in the build");
    for (const std::string& scene : ForbiddenSceneNames())
        if (scenes.count(scene) != 0)
            problems.push_back("scene \"" + scene + "\" must not be in the build");
    for (const SceneObjectNames& required : RequiredSceneObjects())
    {
        const auto scene = std::find(sources.sceneNames.begin(), sources.sceneNames.end(), required.scene);
        if (scene == sources.sceneNames.end() || sources.scenes.size() != sources.sceneNames.size())
            continue;
        const SceneText& text = sources.scenes[scene - sources.sceneNames.begin()];
        for (const std::string& path : required.objects)
            if (!HasObject(text.objects, path))
                problems.push_back("scene \"" + required.scene + "\" has no object \"" + path + "\"");
    }
    std::set<std::string> texts;
    for (const auto& text : sources.texts)
        texts.insert(text.first);
    for (const std::string& path : RequiredTextResources())
        if (texts.count(path) == 0)
            problems.push_back("no text resource \"" + path + "\"");
    for (const std::string& path : RequiredMaterials())
        if (std::none_of(sources.resources.assets.begin(), sources.resources.assets.end(), [&](const SceneAsset& asset) {
                return asset.className == "Material" && asset.path == path;
            }))
            problems.push_back("no resource material \"" + path + "\"");
    const auto findPrefab = [&](const std::string& path) {
        return std::find_if(sources.resources.prefabs.begin(), sources.resources.prefabs.end(),
                            [&](const ScenePrefab& prefab) { return prefab.path == path; });
    };
    for (const std::string& path : RequiredPrefabs())
        if (findPrefab(path) == sources.resources.prefabs.end())
            problems.push_back("no resource prefab \"" + path + "\"");
    for (const PrefabChild& required : RequiredPrefabChildren())
    {
        const auto prefab = findPrefab(required.prefab);
        if (prefab != sources.resources.prefabs.end() &&
            std::none_of(prefab->objects.begin() + 1, prefab->objects.end(),
                         [&](const SceneObject& object) {
                             // A child's name, or a path of names ending below some object of the prefab.
                             if (required.child.find('/') == std::string::npos)
                                 return object.name == required.child;
                             const std::string ending = "/" + required.child;
                             return object.path.size() >= ending.size() &&
                                    object.path.compare(object.path.size() - ending.size(), ending.size(), ending) == 0;
                         }))
            problems.push_back("prefab \"" + required.prefab + "\" has no child \"" + required.child + "\"");
    }
    for (const std::string& tag : RequiredTags())
        if (std::find(sources.tags.begin(), sources.tags.end(), tag) == sources.tags.end())
            problems.push_back("tag \"" + tag + "\" is not in the build");
    for (const std::string& sprite : RequiredSprites())
        if (std::none_of(sources.art.sprites.begin(), sources.art.sprites.end(),
                         [&](const AtlasSprite& entry) { return entry.name == sprite; }))
            problems.push_back("no sprite \"" + sprite + "\" in the GUI atlas");
    for (const std::string& token : RequiredTokens())
        if (std::none_of(sources.localisation.begin(), sources.localisation.end(),
                         [&](const LocalisedText& text) { return text.token == token; }))
            problems.push_back("no localisation token \"" + token + "\"");
    LintLocalisation(sources.localisationFile, sources.localisation, problems);
    for (const MaterialTexture& texture : sources.art.textures)
        if (std::none_of(sources.resources.assets.begin(), sources.resources.assets.end(),
                         [&](const SceneAsset& asset) {
                             return (asset.className == "Material" || asset.className == "Sprite" ||
                                     asset.className == "Texture2D") &&
                                    asset.path == texture.material;
                         }))
            problems.push_back(sources.art.folder + "/" + kTextureListFile + ":" + std::to_string(texture.line) +
                               ": texture of no resource material or sprite \"" + texture.material + "\"");
    for (const SceneText& scene : sources.scenes)
    {
        LintSpriteFields(scene.fileName, scene.objects, sources.art.sprites, problems);
        LintBindings(scene.fileName, scene.objects, sources.resources.prefabs, hasMethod, problems);
    }
    for (const ScenePrefab& prefab : sources.resources.prefabs)
    {
        const std::string& fileName = prefab.source.empty() ? sources.resources.fileName : prefab.source;
        LintSpriteFields(fileName, prefab.objects, sources.art.sprites, problems);
        LintBindings(fileName, prefab.objects, sources.resources.prefabs, hasMethod, problems);
    }
    return problems;
}
} // namespace Content
