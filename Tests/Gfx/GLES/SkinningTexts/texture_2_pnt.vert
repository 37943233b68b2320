#version 300 es

const int max_bone_count = 24;
const highp float max_bone_count_inv = 1.0 / float(max_bone_count); 
const highp float half_texel = 0.5 * max_bone_count_inv; 
in vec3 in_vertex;
in vec3 in_normal;
in vec4 in_tangent;
in ivec2 in_boneIndices;
in vec2  in_boneWeights;
out vec3 out_pos;
out vec3 out_normal;
out vec4 out_tangent;

uniform highp sampler2D bones;
#define GET_MATRIX(idx) mat4(textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) , vec4(0.0, 0.0, 0.0, 1.0))

void main(void)
{
	vec4 inpos = vec4(in_vertex.xyz, 1.0);
 mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];
	if(in_boneWeights[1] > 0.0)
		localToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;
 	out_pos = (inpos * localToWorldMatrix).xyz;
	gl_Position = vec4(out_pos.xyz, 1.0);
	out_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;
	out_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);
}
