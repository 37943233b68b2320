#pragma once

#include "Kits/GuiKit/dfControl.h"

// The analysis scene's answer buttons: each forwards its tap to `AnalysisUI::RecordAnswer` with the
// answer number in its name (1 to 8, in the layout's button order). They hold no state.
namespace Game
{
struct btnAnswer_1Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_1Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnswer_2Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_2Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnswer_3Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_3Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnswer_4Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_4Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnswer_5Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_5Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnswer_6Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_6Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnswer_7Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_7Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnswer_8Event : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnswer_8Event, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
} // namespace Game
