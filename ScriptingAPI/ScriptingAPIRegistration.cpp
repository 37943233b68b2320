#include "ScriptingAPI/ScriptingAPIRegistration.h"

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Gradient.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/LayerMask.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Display.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Application/Random.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Application/SystemInfo.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Input/SendMouseEvents.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics/CharacterController.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics2D/Collision2D.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWForm.h"
#include "ScriptingAPI/Web/WWWTranscoder.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SocialPlatforms/Achievement.h"
#include "ScriptingAPI/SocialPlatforms/AchievementDescription.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterData.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "ScriptingAPI/SocialPlatforms/Leaderboard.h"
#include "ScriptingAPI/SocialPlatforms/Score.h"
#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"
#include "ScriptingAPI/SocialPlatforms/UserProfile.h"
#include "ScriptingAPI/Core/KestoException.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/StackTraceUtility.h"
#include "ScriptingAPI/Core/TrackedReference.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptHelpers.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/GeometryUtility.h"
#include "ScriptingAPI/Graphics/BoneWeight.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIClip.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/IMGUI/GUIEnums.h"
#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/IMGUI/TextEditor.h"
#include "ScriptingAPI/IMGUI/UserAuthorizationDialog.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextEnums.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/Text/TextMesh.h"
#include "ScriptingAPI/Text/TextRecords.h"

namespace KestoEngine
{
void RegisterScriptingAPI()
{
    // One entry per registering translation unit: add a line when a new file declares classes.
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(&LinkObjectClasses),
        reinterpret_cast<void*>(&LinkParticleSystemClasses),
        reinterpret_cast<void*>(&LinkAnimationCurveClasses),
        reinterpret_cast<void*>(&LinkAnimationEventClasses),
        reinterpret_cast<void*>(&LinkAnimationStateClasses),
        reinterpret_cast<void*>(&LinkLegacyAnimationClasses),
        reinterpret_cast<void*>(&LinkAnimatorClasses),
        reinterpret_cast<void*>(&LinkGradientClasses),
        reinterpret_cast<void*>(&LinkEngineObjectClasses),
        reinterpret_cast<void*>(&LinkBehaviourClasses),
        reinterpret_cast<void*>(&LinkMonoBehaviourClasses),
        reinterpret_cast<void*>(&LinkScriptableObjectClasses),
        reinterpret_cast<void*>(&LinkGameObjectClasses),
        reinterpret_cast<void*>(&LinkTransformClasses),
        reinterpret_cast<void*>(&LinkRectTransformClasses),
        reinterpret_cast<void*>(&LinkRectTransformUtilityClasses),
        reinterpret_cast<void*>(&LinkDrivenTransformPropertiesClasses),
        reinterpret_cast<void*>(&LinkCanvasClasses),
        reinterpret_cast<void*>(&LinkCanvasRendererClasses),
        reinterpret_cast<void*>(&LinkYieldInstructionClasses),
        reinterpret_cast<void*>(&LinkResourceClasses),
        reinterpret_cast<void*>(&LinkAssetBundleClasses),
        reinterpret_cast<void*>(&LinkTextAssetClasses),
        reinterpret_cast<void*>(&LinkMeshClasses),
        reinterpret_cast<void*>(&LinkTextureClasses),
        reinterpret_cast<void*>(&LinkMaterialClasses),
        reinterpret_cast<void*>(&LinkShaderClasses),
        reinterpret_cast<void*>(&LinkSpriteClasses),
        reinterpret_cast<void*>(&LinkGraphicsClasses),
        reinterpret_cast<void*>(&LinkGeometryUtilityClasses),
        reinterpret_cast<void*>(&LinkBoneWeightClasses),
        reinterpret_cast<void*>(&LinkCameraClasses),
        reinterpret_cast<void*>(&LinkLightClasses),
        reinterpret_cast<void*>(&LinkRendererClasses),
        reinterpret_cast<void*>(&LinkAudioClasses),
        reinterpret_cast<void*>(&LinkScriptHelperClasses),
        reinterpret_cast<void*>(&LinkKestoExceptionClasses),
        reinterpret_cast<void*>(&LinkStackTraceUtilityClasses),
        reinterpret_cast<void*>(&LinkScriptAttributeClasses),
        reinterpret_cast<void*>(&LinkAttributeHelperEngineClasses),
        reinterpret_cast<void*>(&LinkDebugClasses),
        reinterpret_cast<void*>(&LinkApplicationClasses),
        reinterpret_cast<void*>(&LinkInputClasses),
        reinterpret_cast<void*>(&LinkScreenClasses),
        reinterpret_cast<void*>(&LinkDisplayClasses),
        reinterpret_cast<void*>(&LinkTimeClasses),
        reinterpret_cast<void*>(&LinkRandomClasses),
        reinterpret_cast<void*>(&LinkPlayerPrefsClasses),
        reinterpret_cast<void*>(&LinkSystemInfoClasses),
        reinterpret_cast<void*>(&LinkTouchClasses),
        reinterpret_cast<void*>(&LinkPlatformServiceClasses),
        reinterpret_cast<void*>(&LinkWWWClasses),
        reinterpret_cast<void*>(&LinkSendMouseEventsClasses),
        reinterpret_cast<void*>(&LinkPhysicsClasses),
        reinterpret_cast<void*>(&LinkRaycastHitClasses),
        reinterpret_cast<void*>(&LinkColliderClasses),
        reinterpret_cast<void*>(&LinkRigidbodyClasses),
        reinterpret_cast<void*>(&LinkCharacterControllerClasses),
        reinterpret_cast<void*>(&LinkCollision2DClasses),
        reinterpret_cast<void*>(&LinkPhysics2DClasses),
        reinterpret_cast<void*>(&LinkWWWFormClasses),
        reinterpret_cast<void*>(&LinkWWWTranscoderClasses),
        reinterpret_cast<void*>(&SocialPlatforms::LinkSocialPlatformTypes),
        reinterpret_cast<void*>(&SocialPlatforms::Impl::LinkUserProfileClasses),
        reinterpret_cast<void*>(&SocialPlatforms::Impl::LinkAchievementClasses),
        reinterpret_cast<void*>(&SocialPlatforms::Impl::LinkAchievementDescriptionClasses),
        reinterpret_cast<void*>(&SocialPlatforms::Impl::LinkScoreClasses),
        reinterpret_cast<void*>(&SocialPlatforms::Impl::LinkLeaderboardClasses),
        reinterpret_cast<void*>(&SocialPlatforms::GameCenter::LinkGameCenterDataClasses),
        reinterpret_cast<void*>(&SocialPlatforms::GameCenter::LinkGcLeaderboardClasses),
        reinterpret_cast<void*>(&SocialPlatforms::GameCenter::LinkGameCenterPlatformClasses),
        reinterpret_cast<void*>(&LinkTrackedReferenceClasses),
        reinterpret_cast<void*>(&Events::LinkEventClasses),
        reinterpret_cast<void*>(&LinkGUIClasses),
        reinterpret_cast<void*>(&LinkGUIClipClasses),
        reinterpret_cast<void*>(&LinkGUIContentClasses),
        reinterpret_cast<void*>(&LinkGUIEnumClasses),
        reinterpret_cast<void*>(&LinkGUILayoutClasses),
        reinterpret_cast<void*>(&LinkGUILayoutEntryClasses),
        reinterpret_cast<void*>(&LinkGUILayoutGroupClasses),
        reinterpret_cast<void*>(&LinkGUILayoutOptionClasses),
        reinterpret_cast<void*>(&LinkGUILayoutUtilityClasses),
        reinterpret_cast<void*>(&LinkGUISkinClasses),
        reinterpret_cast<void*>(&LinkUserAuthorizationDialogClasses),
        reinterpret_cast<void*>(&LinkGUIStyleClasses),
        reinterpret_cast<void*>(&LinkGUIStyleStateClasses),
        reinterpret_cast<void*>(&LinkGUIUtilityClasses),
        reinterpret_cast<void*>(&LinkRectOffsetClasses),
        reinterpret_cast<void*>(&LinkTextEditorClasses),
        reinterpret_cast<void*>(&LinkGUIElementClasses),
        reinterpret_cast<void*>(&LinkTextEnumClasses),
        reinterpret_cast<void*>(&LinkTextRecordClasses),
        reinterpret_cast<void*>(&LinkTextGenerationSettingsClasses),
        reinterpret_cast<void*>(&LinkTextGeneratorClasses),
        reinterpret_cast<void*>(&LinkFontClasses),
        reinterpret_cast<void*>(&LinkTextMeshClasses),
        reinterpret_cast<void*>(&Vector2::Lerp),
        reinterpret_cast<void*>(&Vector3::Project),
        reinterpret_cast<void*>(&Vector4::Lerp),
        reinterpret_cast<void*>(&Quaternion::Inverse),
        reinterpret_cast<void*>(&Color::Lerp),
        reinterpret_cast<void*>(&Color32::Lerp),
        reinterpret_cast<void*>(&Mathf::InverseLerp),
        reinterpret_cast<void*>(&Rect::MinMaxRect),
        reinterpret_cast<void*>(&Matrix4x4::Inverse),
        reinterpret_cast<void*>(&Bounds::Internal_Contains),
        reinterpret_cast<void*>(+[](const Ray& ray) { return ray.ToString(); }),
        reinterpret_cast<void*>(+[](const Plane& p, const Ray& r, float& enter) { return p.Raycast(r, enter); }),
        reinterpret_cast<void*>(&LayerMask::GetMask),
        nullptr,
    };
    (void)s_Units;
    // The physics wrappers answer the mouse messages' 3D query from here on.
    InstallPhysicsMouseQuery();
}
} // namespace KestoEngine
