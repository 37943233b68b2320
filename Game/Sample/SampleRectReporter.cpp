#include "Game/Sample/SampleRectReporter.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(RectReporter, "Assembly-CSharp.dll", "Sample", "RectReporter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void RectReporter::Start()
{
    LINTRA_FRAME_AT(&RectReporter::Start, "RectReporter.cs", 10);
    auto* rectTransform = lintra::As<KestoEngine::RectTransform>(get_transform());
    if (rectTransform == nullptr)
    {
        KestoEngine::Debug::Log(SampleLine(this, "no rect transform"));
        return;
    }
    const KestoEngine::Rect rect = rectTransform->get_rect();
    using System::StringMembers::Format;
    lintra::String* text =
        Format(lintra::NewStringUTF8("rect ({0}, {1}, {2}, {3})"), lintra::BoxValue(rect.get_x()),
               lintra::BoxValue(rect.get_y()), lintra::BoxValue(rect.get_width()), lintra::BoxValue(rect.get_height()));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleRectReporter()
{
}
} // namespace Sample
