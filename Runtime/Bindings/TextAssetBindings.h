#pragma once

// The native side of KestoEngine.TextAsset: its text and its bytes.
void RegisterTextAssetBindings();
