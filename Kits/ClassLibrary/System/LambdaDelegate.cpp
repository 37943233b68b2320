#include "Kits/ClassLibrary/System/LambdaDelegate.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace System
{
// clang-format off
LINTRA_CLASS(LambdaClosure, lintra::kCorlibName, "System", "<LambdaClosure>", Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Captures, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

void LinkLambdaClosure()
{
}

const lintra::MethodInfo* NewLambdaMethod(std::vector<const lintra::TypeRecord*> parameters,
                                          const lintra::TypeRecord* returnType, lintra::Invoker invoker, void* direct)
{
    // Static metadata, like every registered method's record: never freed.
    auto* method = new lintra::MethodInfo{};
    method->name = "Invoke";
    method->klass = &lintra::ClassStorage<LambdaClosure>();
    method->flags = lintra::kMethodPublic;
    method->parameters = std::move(parameters);
    method->returnType = returnType;
    method->invoker = invoker;
    method->direct = direct;
    method->slot = -1;
    return method;
}
} // namespace System
