#pragma once

#include "Kits/Host/HostView.h"

#include <memory>
#include <string>
#include <vector>

// An interface file: a small JSON description of views, in place of the platform's compiled
// interface files. "<name>.json" in the bundle holds
//   {"views": [view, ...]}
// where a view is an object with "class" ("view" or "image"), "frame" ([x, y, width, height]
// in points), optional "backgroundColor" ([r, g, b, a] from 0 to 1), for an image "image" (a
// PNG file of the bundle; a missing one leaves the view empty) and optional "subviews".
struct HostInterfaceObjects
{
    // Every view made, in file order; the others point into these.
    std::vector<std::unique_ptr<HostView>> views;
    // The top-level views, their subviews added.
    std::vector<HostView*> topLevel;
};

// At most this deep and this many views; a file beyond either is damaged.
constexpr int kHostInterfaceMaxDepth = 16;
constexpr int kHostInterfaceMaxViews = 512;

// Builds the views of a description's text; false with what is wrong in error (nothing made)
// when the text is not such a description. Image files are looked for in folder.
bool HostReadInterfaceFile(const std::string& text, const std::string& folder, HostInterfaceObjects& objects,
                           std::string& error);
// Whether the main bundle has the interface file of that name.
bool HostInterfaceFileExists(const std::string& name);
// Reads "<name>.json" of the main bundle.
bool HostLoadInterfaceFile(const std::string& name, HostInterfaceObjects& objects, std::string& error);
