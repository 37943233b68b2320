#pragma once

#include <cstdint>
#include <vector>

class HostWindow;
class HostView;

// Draws views that are not backed by a rendering layer (plain, image and activity-indicator
// views with their subviews), as the window system composes a window: width x height RGBA8
// pixels, rows from the top, at scale pixels per point, over opaque black. Views with a
// rendering layer draw nothing here: their layer presents itself.
std::vector<uint8_t> HostRenderViews(const std::vector<HostView*>& views, int width, int height, double scale);

// Draws the window's views over its screen and presents them in the current context (kept as
// the last presented frame, and shown in the window when there is one); false without a
// context or a screen.
bool HostPresentWindowViews(const HostWindow& window);
