#include "Tools/ContentBuilder/SceneText.h"

#include "Tools/ContentBuilder/FieldPath.h"
#include "Tools/ContentBuilder/ShortForms.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace Content
{
bool SplitSceneWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted)
{
    words.clear();
    quoted.clear();
    size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"')
        {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            words.push_back(line.substr(i + 1, end - i - 1));
            quoted.push_back(true);
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#' &&
               line[end] != '"')
            ++end;
        words.push_back(line.substr(i, end - i));
        quoted.push_back(false);
        i = end;
    }
    return true;
}

namespace
{
bool ParseFloat(const std::string& word, float& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
    return parsed.ec == std::errc() && parsed.ptr == end && !word.empty();
}

bool ParseInt(const std::string& word, int32_t& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
    return parsed.ec == std::errc() && parsed.ptr == end && !word.empty();
}

// Statements only an asset takes: a mesh's geometry, an animator controller's graph and an
// animation clip's curves.
bool IsAssetStatement(const std::string& word)
{
    for (const char* known : {"vertices", "normals", "tangents", "uv", "uv2", "colors", "triangles", "parameter", "state",
                              "transition", "curve", "duration", "looping"})
        if (word == known)
            return true;
    return false;
}

class Reader
{
public:
    Reader(const std::string& fileName, SceneText& scene) : m_FileName(fileName), m_Scene(scene) {}

    bool Statement(const std::vector<std::string>& words, const std::vector<bool>& quoted, int32_t line)
    {
        m_Line = line;
        const std::string& word = words[0];
        const size_t arguments = words.size() - 1;
        if (word == "object")
            return Count(arguments, 1, word) && Object(words[1]);
        if (word == "rotation" && arguments == 4)
        {
            SceneObject* object = Current(word);
            if (object == nullptr)
                return false;
            for (int i = 0; i < 4; ++i)
                if (!ParseFloat(words[i + 1], object->quaternion[i]))
                    return Fail("\"" + words[i + 1] + "\" is not a number");
            object->hasQuaternion = true;
            return true;
        }
        if (word == "position" || word == "rotation" || word == "scale")
        {
            SceneObject* object = Current(word);
            if (object == nullptr || !Count(arguments, 3, word))
                return false;
            if (word == "rotation")
                object->hasQuaternion = false;
            std::array<float, 3>& target = word == "position" ? object->position
                                           : word == "rotation" ? object->rotation
                                                                : object->scale;
            for (int i = 0; i < 3; ++i)
                if (!ParseFloat(words[i + 1], target[i]))
                    return Fail("\"" + words[i + 1] + "\" is not a number");
            return true;
        }
        if (word == "tag")
        {
            SceneObject* object = Current(word);
            return object != nullptr && Count(arguments, 1, word) && (object->tag = words[1], true);
        }
        if (word == "layer")
        {
            SceneObject* object = Current(word);
            if (object == nullptr || !Count(arguments, 1, word))
                return false;
            if (!ParseInt(words[1], object->layer) || object->layer < 0 || object->layer > 31)
                return Fail("layer \"" + words[1] + "\" is not a number from 0 to 31");
            return true;
        }
        if (word == "inactive")
        {
            SceneObject* object = Current(word);
            return object != nullptr && Count(arguments, 0, word) && !(object->active = false);
        }
        if (word == "camera" || word == "light")
        {
            SceneObject* object = Current(word);
            if (object == nullptr)
                return false;
            if (arguments % 2 != 0)
                return Fail("\"" + word + "\" takes pairs of a setting and its value");
            SceneComponent component;
            std::string problem;
            const std::vector<std::string> settings(words.begin() + 1, words.end());
            if (!(word == "camera" ? ExpandCamera(settings, line, component, problem)
                                   : ExpandLight(settings, line, component, problem)))
                return Fail(problem);
            return AddComponent(*object, std::move(component));
        }
        if (word == "quad")
        {
            SceneObject* object = Current(word);
            if (object == nullptr || !Count(arguments, 1, word))
                return false;
            for (SceneComponent& component : ExpandQuad(words[1], line))
                if (!AddComponent(*object, std::move(component)))
                    return false;
            return true;
        }
        if (word == "script" || word == "component")
        {
            SceneObject* object = Current(word);
            if (object == nullptr || !Count(arguments, 1, word))
                return false;
            SceneComponent component;
            component.kind = word == "script" ? SceneComponentKind::Script : SceneComponentKind::Native;
            component.name = words[1];
            component.line = line;
            return AddComponent(*object, std::move(component));
        }
        if (word == "binding")
        {
            SceneObject* object = Current(word);
            if (object == nullptr || !Count(arguments, 4, word))
                return false;
            SceneComponent component;
            component.kind = SceneComponentKind::Binding;
            component.name = "dfEventBinding";
            component.eventName = words[1];
            component.targetObject = words[2];
            component.targetComponent = words[3];
            component.targetMethod = words[4];
            component.line = line;
            return AddComponent(*object, std::move(component));
        }
        if (word == "set")
            return Set(words, quoted);
        if (word == "settings")
        {
            if (!Count(arguments, 1, word))
                return false;
            for (const SceneAsset& settings : m_Scene.settings)
                if (settings.className == words[1])
                    return Fail("settings \"" + words[1] + "\" are given twice (first on line " +
                                std::to_string(settings.line) + ")");
            m_Scene.settings.push_back(SceneAsset{words[1], std::string(), {}, {}, {}, line});
            m_Target = Target::Settings;
            return true;
        }
        if (word == "material")
        {
            if (arguments != 2 && arguments != 6)
                return Fail("\"material\" takes a path, a shader name and optionally four colour values");
            std::array<float, 4> color{1, 1, 1, 1};
            for (size_t i = 3; i < words.size(); ++i)
                if (!ParseFloat(words[i], color[i - 3]))
                    return Fail("\"" + words[i] + "\" is not a number");
            return AddAsset(ExpandMaterial(words[1], words[2], color, line));
        }
        if (word == "sprite")
        {
            if (arguments != 4 && arguments != 5)
                return Fail("\"sprite\" takes a path, a texture, its width and height in pixels and optionally "
                            "its pixels to a unit");
            float size[3] = {0, 0, 100};
            for (size_t i = 3; i < words.size(); ++i)
                if (!ParseFloat(words[i], size[i - 3]) || !(size[i - 3] > 0.0f) || !std::isfinite(size[i - 3]))
                    return Fail("\"" + words[i] + "\" is not a number above 0");
            return AddAsset(ExpandSprite(words[1], words[2], size[0], size[1], size[2], line));
        }
        if (word == "asset")
        {
            if (arguments < 2)
                return Fail("\"asset\" takes a class, a path and the asset's source, if any");
            SceneAsset asset;
            asset.className = words[1];
            asset.path = words[2];
            asset.source.assign(words.begin() + 3, words.end());
            asset.line = line;
            return AddAsset(std::move(asset));
        }
        if (IsAssetStatement(word))
        {
            if (m_Target != Target::Asset)
                return Fail("\"" + word + "\" needs an asset before it");
            m_Scene.assets.back().statements.push_back(SceneStatement{words, line});
            return true;
        }
        if (word == "prefab")
        {
            if (!Count(arguments, 1, word))
                return false;
            for (const ScenePrefab& prefab : m_Scene.prefabs)
                if (prefab.path == words[1])
                    return Fail("duplicate prefab \"" + words[1] + "\" (first on line " + std::to_string(prefab.line) + ")");
            m_Scene.prefabs.push_back(ScenePrefab{words[1], {}, line});
            m_InPrefab = true;
            m_Objects = &m_Scene.prefabs.back().objects;
            m_Target = Target::None;
            return true;
        }
        return Fail("unknown statement \"" + word + "\"");
    }

    bool Finish()
    {
        for (const ScenePrefab& prefab : m_Scene.prefabs)
            if (prefab.objects.empty())
            {
                m_Line = prefab.line;
                return Fail("prefab \"" + prefab.path + "\" has no object");
            }
        return true;
    }

    std::string error;

private:
    // What a "set" line applies to: the last component of the current object, or the last asset.
    enum class Target
    {
        None,
        Component,
        Asset,
        Settings,
    };

    bool Fail(const std::string& problem)
    {
        error = m_FileName + ":" + std::to_string(m_Line) + ": " + problem;
        return false;
    }

    bool Count(size_t arguments, size_t wanted, const std::string& word)
    {
        if (arguments == wanted)
            return true;
        return Fail("\"" + word + "\" takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") + ", not " +
                    std::to_string(arguments));
    }

    std::vector<SceneObject>& Objects()
    {
        if (m_Objects == nullptr)
            m_Objects = m_InPrefab ? &m_Scene.prefabs.back().objects : &m_Scene.objects;
        return *m_Objects;
    }

    SceneObject* Current(const std::string& word)
    {
        if (m_Objects == nullptr || m_Objects->empty())
        {
            Fail("\"" + word + "\" needs an object before it");
            return nullptr;
        }
        return &m_Objects->back();
    }

    bool AddComponent(SceneObject& object, SceneComponent component)
    {
        object.components.push_back(std::move(component));
        m_Target = Target::Component;
        return true;
    }

    bool AddAsset(SceneAsset asset)
    {
        const auto first = m_AssetPaths.emplace(asset.path, m_Line);
        if (!first.second)
            return Fail("duplicate asset \"" + asset.path + "\" (first on line " + std::to_string(first.first->second) + ")");
        m_Scene.assets.push_back(std::move(asset));
        m_InPrefab = false;
        m_Objects = nullptr;
        m_Target = Target::Asset;
        return true;
    }

    bool Set(const std::vector<std::string>& words, const std::vector<bool>& quoted)
    {
        if (words.size() < 3)
            return Fail("\"set\" takes a field path and at least one value");
        std::vector<SceneField>* fields = nullptr;
        if (m_Target == Target::Asset)
            fields = &m_Scene.assets.back().fields;
        else if (m_Target == Target::Settings)
            fields = &m_Scene.settings.back().fields;
        else if (m_Target == Target::Component && m_Objects != nullptr && !m_Objects->empty() &&
                 !m_Objects->back().components.empty())
            fields = &m_Objects->back().components.back().fields;
        if (fields == nullptr)
            return Fail("\"set\" needs a component, script, asset or settings before it");
        std::vector<FieldPathStep> steps;
        std::string problem;
        if (!ParseFieldPath(words[1], steps, problem))
            return Fail(problem);
        for (const SceneField& field : *fields)
            if (field.name == words[1])
                return Fail("field \"" + words[1] + "\" is set twice");
        fields->push_back(SceneField{words[1], words[2], quoted[2], m_Line, {}});
        fields->back().moreValues.assign(words.begin() + 3, words.end());
        return true;
    }

    bool Object(const std::string& path)
    {
        if (!m_InPrefab && (!m_Scene.assets.empty() || !m_Scene.prefabs.empty()))
            return Fail("scene objects come before assets and prefabs");
        std::vector<SceneObject>& objects = Objects();
        if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
            return Fail("\"" + path + "\" is not an object path");
        SceneObject object;
        object.path = path;
        object.line = m_Line;
        const size_t slash = path.rfind('/');
        object.name = slash == std::string::npos ? path : path.substr(slash + 1);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (objects[i].path == path)
                return Fail("duplicate object \"" + path + "\" (first on line " + std::to_string(objects[i].line) + ")");
            if (slash != std::string::npos && objects[i].path == path.substr(0, slash))
                object.parent = static_cast<int32_t>(i);
        }
        if (slash != std::string::npos && object.parent < 0)
            return Fail("the parent of \"" + path + "\" is not declared before it");
        if (m_InPrefab && slash == std::string::npos && !objects.empty())
            return Fail("a prefab has one root object; \"" + path + "\" would be a second");
        objects.push_back(std::move(object));
        m_Target = Target::None;
        return true;
    }

    const std::string& m_FileName;
    SceneText& m_Scene;
    std::vector<SceneObject>* m_Objects = nullptr;
    bool m_InPrefab = false;
    Target m_Target = Target::None;
    std::map<std::string, int32_t> m_AssetPaths;
    int32_t m_Line = 0;
};
} // namespace

bool ReadSceneText(const std::string& text, const std::string& fileName, SceneText& scene, std::string& error)
{
    scene = SceneText{};
    scene.fileName = fileName;
    Reader reader(fileName, scene);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    for (int32_t number = 1; std::getline(lines, line); ++number)
    {
        if (!SplitSceneWords(line, words, quoted))
        {
            error = fileName + ":" + std::to_string(number) + ": a quote is not closed";
            return false;
        }
        if (words.empty())
            continue;
        if (!reader.Statement(words, quoted, number))
        {
            error = reader.error;
            return false;
        }
    }
    if (!reader.Finish())
    {
        error = reader.error;
        return false;
    }
    return true;
}
} // namespace Content
