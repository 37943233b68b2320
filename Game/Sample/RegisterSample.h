#pragma once

// Names one symbol of every translation unit of the sample's script library, so its classes in
// "Assembly-CSharp.dll" reach every program that plays the sample application. Call before the
// script runtime starts.
void RegisterSample();
