#pragma once

#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfPanel.h"

// The analysis screens' button handlers: each forwards its tap to the scene controller's action
// (`AnalysisUI`, or `AnalysisTutorial` for the next button) and ignores the click's arguments.
// The back button's handler also keeps the references it finds at start.
namespace Game
{
struct AnalysisBackButtonHandler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AnalysisBackButtonHandler, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, dfb)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, firstpanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, firstdfp)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnHelpEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnHelpEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnOkayEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnOkayEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct spriteSlideImageEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(spriteSlideImageEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct textureSlideZoomedOutEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(textureSlideZoomedOutEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnalyseAnotherEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnalyseAnotherEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnalyseAgainEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnalyseAgainEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnAnalyseAnother2Events : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnAnalyseAnother2Events, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnGotoWorldEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnGotoWorldEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnGotoWorldEvents2 : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnGotoWorldEvents2, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnPlayReversiEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnPlayReversiEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnErrorPlayReversiEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnErrorPlayReversiEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
struct btnNextEvents : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(btnNextEvents, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
} // namespace Game
