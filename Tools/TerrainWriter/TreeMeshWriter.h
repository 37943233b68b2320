#pragma once

class Mesh;

// The terrain's tree: a six-sided trunk (submesh 0) under a crown of two stacked six-sided cones
// (submesh 1), standing on its pivot, 4 units high and 1.6 across, with normals and texture
// coordinates. Tests, benchmarks and the sample's content plant it.
void BuildTreeMesh(Mesh& mesh);
