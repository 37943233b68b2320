#pragma once

#include <vector>

class Canvas;
class Camera;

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

    // The frame's steps, in frame order.
    void UpdateCanvasRects();
    void UpdateCameraSpaceCanvases();
    void InvokeSendWillRenderCanvases();
    void SubmitWorldSpaceCanvases();
    void SubmitCameraSpaceCanvases();
    void RenderOverlays();

private:
    std::vector<Canvas*> m_Canvases;
};

CanvasManager& GetCanvasManager();
bool HasCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();

// Fills the six canvas slots of the frame with the manager's steps.
void InstallCanvasLoopHooks();
