#include "Game/Sample/SampleCanvasWatcher.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(CanvasWatcher, "Assembly-CSharp.dll", "Sample", "CanvasWatcher", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(m_WillRenderCount, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

void CanvasWatcher::Start()
{
    LINTRA_FRAME_AT(&CanvasWatcher::Start, "CanvasWatcher.cs", 12);
    using System::StringMembers::Format;
    if (auto* rectTransform = lintra::As<KestoEngine::RectTransform>(get_transform()))
    {
        const KestoEngine::Rect rect = rectTransform->get_rect();
        KestoEngine::Debug::Log(SampleLine(
            this, Format(lintra::NewStringUTF8("root rect ({0}, {1}, {2}, {3})"), lintra::BoxValue(rect.get_x()),
                         lintra::BoxValue(rect.get_y()), lintra::BoxValue(rect.get_width()),
                         lintra::BoxValue(rect.get_height()))));
    }
    CanvasWatcher* self = this;
    KestoEngine::Canvas::add_willRenderCanvases(
        System::DelegateFromLambda<KestoEngine::Canvas::WillRenderCanvases>([self] {
            ++self->m_WillRenderCount;
            KestoEngine::Debug::Log(SampleLine(self, Format(lintra::NewStringUTF8("will render canvases {0}"),
                                                            lintra::BoxValue(self->m_WillRenderCount))));
        }));
    KestoEngine::Debug::Log(SampleLine(this, "joined willRenderCanvases"));
}

void LinkSampleCanvasWatcher()
{
}
} // namespace Sample
