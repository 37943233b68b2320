#include "ScriptingAPI/Application/Random.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Random, "KestoEngine.dll", "KestoEngine", "Random", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD_OVERLOAD(Range, float (*)(float, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Range, int32_t (*)(int32_t, int32_t), lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkRandomClasses()
{
}

float Random::Range(float min, float max)
{
    static float (*s_Function)(float, float) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Random::Range(System.Single,System.Single)")(min, max);
}

int32_t Random::Range(int32_t min, int32_t max)
{
    return RandomRangeInt(min, max);
}

int32_t Random::RandomRangeInt(int32_t min, int32_t max)
{
    static int32_t (*s_Function)(int32_t, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Random::RandomRangeInt(System.Int32,System.Int32)")(min, max);
}
} // namespace KestoEngine
