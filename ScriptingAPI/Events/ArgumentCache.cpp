#include "ScriptingAPI/Events/ArgumentCache.h"

#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Events/EventClassSupport.h"

namespace KestoEngine::Events
{
// clang-format off
LINTRA_CLASS(ArgumentCache, kEventsImage, kEventsNamespace, "ArgumentCache", lintra::Object, lintra::kClassSerializable)
    LINTRA_FIELD(m_ObjectArgument, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "objectArgument")
    LINTRA_FIELD(m_ObjectArgumentAssemblyTypeName, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "objectArgumentAssemblyTypeName")
    LINTRA_FIELD(m_IntArgument, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "intArgument")
    LINTRA_FIELD(m_FloatArgument, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "floatArgument")
    LINTRA_FIELD(m_StringArgument, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "stringArgument")
    LINTRA_FIELD(m_BoolArgument, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_kestoObjectArgument, lintra::kMethodPublic)
    LINTRA_METHOD(get_kestoObjectArgumentAssemblyTypeName, lintra::kMethodPublic)
    LINTRA_METHOD(get_intArgument, lintra::kMethodPublic)
    LINTRA_METHOD(get_floatArgument, lintra::kMethodPublic)
    LINTRA_METHOD(get_stringArgument, lintra::kMethodPublic)
    LINTRA_METHOD(get_boolArgument, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkArgumentCacheClasses()
{
}

// Objects come zeroed: null, null, 0, 0.0, null and false.
void ArgumentCache::ctor()
{
}

ArgumentCache* ArgumentCache::New()
{
    auto* cache = lintra::New<ArgumentCache>(&lintra::ClassStorage<ArgumentCache>());
    cache->ctor();
    return cache;
}
} // namespace KestoEngine::Events
