#include "Kits/ClassLibrary/System/Reflection.h"
#include "ScriptingAPI/Core/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"

// The generic instances the engine and the game hold, defined when the program starts, and the
// generic class definition reflection instantiates object-argument calls from.
namespace KestoEngine::Events
{
namespace
{
struct CachedInvokableCallOfAny : CachedInvokableCall<lintra::Object*>
{
    LINTRA_OBJECT(CachedInvokableCallOfAny, CachedInvokableCall<lintra::Object*>)
};

const lintra::ClassDefinition& DefineCachedInvokableCallDefinition()
{
    lintra::ClassDefinition made = lintra::MakeClassDefinition<CachedInvokableCallOfAny, BaseInvokableCall>(
        kEventsImage, kEventsNamespace, "CachedInvokableCall`1", lintra::kClassPublic, [](lintra::ClassBuilder&) {});
    made.isGenericDefinition = true;
    return lintra::AddClassDefinition(made);
}

const lintra::ClassDefinition* const s_Definitions[] = {
    &KestoEvent<>::Definition(),
    &DefineEventArguments<lintra::Object*>(),
    &DefineEventArguments<lintra::String*>(),
    &DefineEventArguments<Color>(),
    &DefineEventArguments<float>(),
    &DefineEventArguments<Vector2>(),
    &DefineEventArguments<bool>(),
    &DefineEventArguments<int32_t>(),
    &DefineCachedInvokableCallDefinition(),
};
} // namespace

const std::vector<const lintra::TypeRecord*>& RuntimeTypeArguments(const lintra::ClassInfo* klass)
{
    static const std::vector<const lintra::TypeRecord*> s_None;
    for (; klass != nullptr; klass = klass->parent)
        if (klass->isGenericInstance)
            return klass->genericArguments;
    return s_None;
}

lintra::ArrayOf<lintra::Object*>* NewObjectArray(int32_t length)
{
    return lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), length);
}

lintra::Type* CachedInvokableCallDefinition()
{
    return lintra::ClassGetTypeObject(&lintra::ClassStorage<CachedInvokableCallOfAny>());
}

void LinkEventClasses()
{
    (void)s_Definitions;
    LinkBaseInvokableCallClasses();
    LinkInvokableCallListClasses();
    LinkArgumentCacheClasses();
    LinkPersistentCallClasses();
    LinkPersistentCallGroupClasses();
    LinkKestoEventBaseClasses();
    LinkSerializationCallbackReceiverClasses();
}
} // namespace KestoEngine::Events
