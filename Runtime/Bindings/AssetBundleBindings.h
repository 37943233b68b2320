#pragma once

// KestoEngine.AssetBundle, AssetBundleCreateRequest and WWW.assetBundle over the player's bundles.
void RegisterAssetBundleBindings();
