#pragma once

// The native side of KestoEngine.TextMesh: its text, font, sizes, placement, rich text and
// colour, each setter laying the text out again.
void RegisterTextMeshBindings();
