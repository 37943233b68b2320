// libFuzzer driver for the content builder's scene text: any text is either read into objects,
// materials and prefabs, or refused with one message naming the file and a line of the text.
// A read text keeps what the reader promises: unique object paths, parents declared before
// their children, prefabs with one root each.

#include "Tools/ContentBuilder/SceneText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace
{
void CheckObjects(const std::vector<Content::SceneObject>& objects, bool prefab)
{
    std::set<std::string> paths;
    int roots = 0;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const Content::SceneObject& object = objects[i];
        if (!paths.insert(object.path).second || object.parent >= static_cast<int32_t>(i) || object.name.empty())
            std::abort();
        roots += object.parent < 0 ? 1 : 0;
    }
    if (prefab && roots != 1)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Content::SceneText scene;
    std::string error;
    if (!Content::ReadSceneText(text, "fuzz.scene", scene, error))
    {
        if (error.rfind("fuzz.scene:", 0) != 0)
            std::abort();
        return 0;
    }
    if (!error.empty())
        std::abort();
    CheckObjects(scene.objects, false);
    for (const Content::ScenePrefab& prefab : scene.prefabs)
        CheckObjects(prefab.objects, true);
    return 0;
}
