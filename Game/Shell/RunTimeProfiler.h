#pragma once

#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>
#include <string>

// The device's quality tier by its graphics memory ("Low" to 128 MB, "Medium" to 256, "High" to
// 512, "Very High" above), which the game state and the atlas swap ask of a plain instance, and a
// developer aid that logs the tier with the memory figures and, with ShowInfo, keeps them on a
// label under "UI Root".
namespace Game
{
struct RunTimeProfiler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RunTimeProfiler, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShowInfo)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, textOutput)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::GameObject*, textgo)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfLabel*, tp)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, Quality)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, QualityValue)

    // A profiler that belongs to no object, for the tier alone.
    static RunTimeProfiler* NewPlain();
};

// The tier of a graphics memory size in megabytes.
const char* QualityTierForMemory(int32_t graphicsMegabytes);
// The profiler's report: the label breaks the line before the system memory, the log does not.
std::string QualityReport(const char* tier, int32_t graphicsMegabytes, int32_t systemMegabytes, bool forLabel);
} // namespace Game
