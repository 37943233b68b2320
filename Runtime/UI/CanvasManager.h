#pragma once

#include <unordered_map>
#include <vector>

class Canvas;
class Camera;
class CanvasRenderer;

// The canvases drawn on their own (roots, and nested canvases that override sorting), and the
// canvas work of the frame: sizing root rectangles, placing camera-space canvases, the scripts'
// will-render event, handing batches to cameras and drawing the overlays. One per process,
// made by the canvas class's initialisation, which also fills the frame's hook slots.
class CanvasManager
{
public:
    // An overlay canvas goes before the first listed one with a greater sorting order; any
    // other is appended. No check for duplicates.
    void AddCanvas(Canvas* canvas);
    // The first occurrence only.
    void RemoveCanvas(Canvas* canvas);
    // Camera-space canvases farther from their camera first; overlays by sorting order.
    void SortCanvases();
    const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }

    // The renderers whose entries have pending updates, per canvas; each at most once. Adding
    // for a null canvas does nothing.
    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    // Applies every pending renderer's bits, then empties the set (its room is kept).
    void UpdateDirtyRenderers(Canvas* canvas);
    bool IsDirtyRenderer(Canvas* canvas, const CanvasRenderer* renderer) const;
    // A renderer or canvas going away leaves every set.
    void ForgetRenderer(CanvasRenderer* renderer);
    void ForgetCanvas(Canvas* canvas);

    // The frame's steps, in frame order.
    void UpdateCanvasRects();
    void UpdateCameraSpaceCanvases();
    void InvokeSendWillRenderCanvases();
    void SubmitWorldSpaceCanvases();
    void SubmitCameraSpaceCanvases();
    void RenderOverlays();
    // A camera rendered on its own: the world-space canvases and the camera-space canvases of
    // that camera, unless the frame has already handed them over.
    void SubmitCanvasesForCamera(Camera& camera);

private:
    std::vector<Canvas*> m_Canvases;
    std::unordered_map<Canvas*, std::vector<CanvasRenderer*>> m_DirtyRenderers;
    // The set being applied, swapped out so that renderers joining meanwhile land in the next.
    std::vector<CanvasRenderer*> m_Applying;
    // The frame whose submission step ran last (-1: none yet).
    int32_t m_SubmittedFrame = -1;
};

CanvasManager& GetCanvasManager();
bool HasCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();

// Fills the six canvas slots of the frame with the manager's steps.
void InstallCanvasLoopHooks();
