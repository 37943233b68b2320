#pragma once
// Screenshots: a request (file path, supersize factor) is served at the next present, just
// before the device presents the frame: the frame is read back at the screen's resolution and
// stored as a PNG file on the screenshot thread, one store at a time.

#include <string>

class ImageView;

// A factor below 2 takes the screen's own resolution. A later request replaces an earlier one.
void QueueScreenshot(const std::string& path, int supersize);
bool IsScreenshotQueued();
// Reads the frame back and hands it to the screenshot thread; the request is consumed even
// when the read fails ("Failed to capture screen shot").
void CaptureQueuedScreenshot();
// Waits for the store in flight, if any.
void StopScreenshotThread();
// The store itself: converted to RGB24 and written with SavePNGFile; "Failed to store screen
// shot" when it cannot be written.
bool StoreScreenshot(const ImageView& image, const std::string& path);
