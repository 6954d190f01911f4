#include "viewer/engine/render/shader_templates.h"

const char* const VertexShaderTemplate = R"GLSL(/* Generated shape: vertex stage. */
/* PLUG-DECLARATIONS */

varying vec4 zidari_vertex_eye;
varying vec3 zidari_normal_eye;

void main(void)
{
  vec4 vertex_object = gl_Vertex;
  vec3 normal_object = gl_Normal;
  /* PLUG: vertex_object_space_change (vertex_object, normal_object) */
  /* PLUG: vertex_object_space (vertex_object, normal_object) */

  zidari_vertex_eye = gl_ModelViewMatrix * vertex_object;
  /* Normalised here too, so that one long normal does not pull the interpolation. */
  zidari_normal_eye = normalize(gl_NormalMatrix * normal_object);

  /* PLUG: vertex_eye_space (zidari_vertex_eye, zidari_normal_eye) */

#ifndef LIT
  gl_FrontColor = gl_Color;
  gl_BackColor = gl_Color;
#endif

#ifdef VERTEX_OBJECT_SPACE_CHANGED
  gl_Position = gl_ProjectionMatrix * zidari_vertex_eye;
#else
  gl_Position = ftransform();
#endif
}
)GLSL";

const char* const FragmentShaderTemplate = R"GLSL(/* Generated shape: fragment stage. */
/* PLUG-DECLARATIONS */

#ifdef HAS_GEOMETRY_SHADER
  #define zidari_vertex_eye zidari_vertex_eye_geoshader
  #define zidari_normal_eye zidari_normal_eye_geoshader
#endif

varying vec4 zidari_vertex_eye;
varying vec3 zidari_normal_eye;

vec2 texture_coord_shifted(in vec2 tex_coord)
{
  /* PLUG: texture_coord_shift (tex_coord) */
  return tex_coord;
}

void main(void)
{
  vec3 normal_eye_fragment = normalize(zidari_normal_eye);
  /* The negated condition is never written: some drivers take both forms as true. */
  if (gl_FrontFacing)
    ;
  else
    normal_eye_fragment = -normal_eye_fragment;

  /* PLUG: fragment_eye_space (zidari_vertex_eye, normal_eye_fragment) */

#ifdef LIT
  vec4 fragment_color;
  if (gl_FrontFacing)
  {
    fragment_color = gl_FrontLightModelProduct.sceneColor;
    /* PLUG: add_light_contribution_front (fragment_color, zidari_vertex_eye, normal_eye_fragment, gl_FrontMaterial) */
    fragment_color.a = gl_FrontMaterial.diffuse.a;
  } else
  {
    fragment_color = gl_BackLightModelProduct.sceneColor;
    /* PLUG: add_light_contribution_back (fragment_color, zidari_vertex_eye, normal_eye_fragment, gl_BackMaterial) */
    fragment_color.a = gl_BackMaterial.diffuse.a;
  }
  fragment_color.rgb = min(fragment_color.rgb, vec3(1.0));
#else
  vec4 fragment_color = gl_Color;
#endif

  /* PLUG: lighting_apply (fragment_color, zidari_vertex_eye, normal_eye_fragment) */
  /* PLUG: texture_apply (fragment_color, normal_eye_fragment) */
  /* PLUG: steep_parallax_shadow_apply (fragment_color) */
  /* PLUG: fog_apply (fragment_color, normal_eye_fragment) */

  gl_FragColor = fragment_color;
  /* PLUG: fragment_end (gl_FragColor) */
}
)GLSL";

const char* const GeometryShaderTemplate = R"GLSL(#version 150 compatibility
/* Generated shape: functions for the geometry stage, whose main comes from user code. */
/* PLUG-DECLARATIONS */

in vec4 zidari_vertex_eye[ZIDARI_GEOMETRY_INPUT_SIZE];
in vec3 zidari_normal_eye[ZIDARI_GEOMETRY_INPUT_SIZE];
out vec4 zidari_vertex_eye_geoshader;
out vec3 zidari_normal_eye_geoshader;

void geometryVertexSet(const int index)
{
  zidari_vertex_eye_geoshader = zidari_vertex_eye[index];
  zidari_normal_eye_geoshader = zidari_normal_eye[index];
  /* PLUG: geometry_vertex_set (index) */
}

void geometryVertexZero()
{
  zidari_vertex_eye_geoshader = vec4(0.0);
  zidari_normal_eye_geoshader = vec3(0.0);
  /* PLUG: geometry_vertex_zero () */
}

void geometryVertexAdd(const int index, const float scale)
{
  zidari_vertex_eye_geoshader += zidari_vertex_eye[index] * scale;
  zidari_normal_eye_geoshader += zidari_normal_eye[index] * scale;
  /* PLUG: geometry_vertex_add (index, scale) */
}
)GLSL";

const char* const LightShaderTemplate = R"GLSL(/* Generated shape: contribution of light <Light>. */
#ifdef LIGHT_HAS_RADIUS
uniform float zidari_LightSource<Light>Radius;
#endif
#ifdef LIGHT_HAS_BEAM_WIDTH
uniform float zidari_LightSource<Light>BeamWidth;
#endif

void PLUG_add_light_contribution_side(inout vec4 color,
  const in vec4 vertex_eye,
  const in vec3 normal_eye,
  const in gl_MaterialParameters material)
{
  vec3 light_dir;
#ifdef LIGHT_TYPE_POSITIONAL
  light_dir = gl_LightSource[<Light>].position.xyz - vertex_eye.xyz;
  float distance_to_light = length(light_dir);
  light_dir /= distance_to_light;
#else
  light_dir = normalize(gl_LightSource[<Light>].position.xyz);
#endif

#ifdef LIGHT_TYPE_SPOT
  float spot_cos = dot(normalize(gl_LightSource[<Light>].spotDirection), -light_dir);
  if (spot_cos < gl_LightSource[<Light>].spotCosCutoff)
    return;
#endif

  float scale = 1.0;
  /* PLUG: light_scale (scale, normal_eye, light_dir, gl_LightSource[<Light>], gl_SideLightProduct[<Light>], material) */

#ifdef LIGHT_TYPE_SPOT
#ifdef LIGHT_HAS_BEAM_WIDTH
  /* Full inside the beam width, falling linearly to nothing at the cut-off. */
  float cut_off = radians(gl_LightSource[<Light>].spotCutoff);
  scale *= clamp((acos(spot_cos) - cut_off) / (zidari_LightSource<Light>BeamWidth - cut_off), 0.0, 1.0);
#endif
#ifdef LIGHT_HAS_SPOT_EXPONENT
  scale *= pow(spot_cos, gl_LightSource[<Light>].spotExponent);
#endif
#endif

#ifdef LIGHT_HAS_ATTENUATION
  scale /= max(1.0,
    gl_LightSource[<Light>].constantAttenuation +
    gl_LightSource[<Light>].linearAttenuation * distance_to_light +
    gl_LightSource[<Light>].quadraticAttenuation * distance_to_light * distance_to_light);
#endif

#ifdef LIGHT_HAS_RADIUS
  if (distance_to_light >= zidari_LightSource<Light>Radius)
    scale = 0.0;
#endif

#ifdef LIGHT_HAS_AMBIENT
  vec4 light_color = gl_SideLightProduct[<Light>].ambient;
#else
  vec4 light_color = vec4(0.0);
#endif

  vec4 diffuse = gl_SideLightProduct[<Light>].diffuse;
  /* PLUG: material_light_diffuse (diffuse, vertex_eye, normal_eye, gl_LightSource[<Light>], material) */
  float diffuse_factor = max(dot(normal_eye, light_dir), 0.0);
  light_color += diffuse * diffuse_factor;

#ifdef LIGHT_HAS_SPECULAR
  if (diffuse_factor != 0.0)
  {
    vec3 half_vector = normalize(light_dir - normalize(vertex_eye.xyz));
    light_color += gl_SideLightProduct[<Light>].specular *
      pow(max(dot(half_vector, normal_eye), 0.0), material.shininess);
  }
#endif

  color += light_color * scale;
}

#undef LIGHT_TYPE_POSITIONAL
#undef LIGHT_TYPE_SPOT
#undef LIGHT_HAS_ATTENUATION
#undef LIGHT_HAS_RADIUS
#undef LIGHT_HAS_AMBIENT
#undef LIGHT_HAS_SPECULAR
#undef LIGHT_HAS_BEAM_WIDTH
#undef LIGHT_HAS_SPOT_EXPONENT
)GLSL";

const char* const ShadowMapLibrary = R"GLSL(
/* Shadow maps: how lit a point is (0..1); everything outside the map is in shadow. */
float shadow(sampler2DShadow shadowMap, const vec4 shadowMapCoord, const in float size)
{
  /* No back projection. */
  if (shadowMapCoord.z < 0.0)
    return 0.0;
  vec2 st = shadowMapCoord.st / shadowMapCoord.q;
  if (st.s < 0.0 || st.s > 1.0 || st.t < 0.0 || st.t > 1.0)
    return 0.0;

#if defined(PCF4_BILINEAR)
  vec2 texel = size * st;
  float depth = shadowMapCoord.z / shadowMapCoord.w;
  vec2 cell = floor(texel);
  vec2 f = fract(texel);
  float s00 = shadow2D(shadowMap, vec3(cell / size, depth)).r;
  float s10 = shadow2D(shadowMap, vec3((cell + vec2(1.0, 0.0)) / size, depth)).r;
  float s01 = shadow2D(shadowMap, vec3((cell + vec2(0.0, 1.0)) / size, depth)).r;
  float s11 = shadow2D(shadowMap, vec3((cell + vec2(1.0, 1.0)) / size, depth)).r;
  return mix(mix(s00, s10, f.x), mix(s01, s11, f.x), f.y);
#elif defined(PCF4)
  float offset = shadowMapCoord.w / size;
  return (
    shadow2DProj(shadowMap, shadowMapCoord + vec4(-offset, -offset, 0.0, 0.0)).r +
    shadow2DProj(shadowMap, shadowMapCoord + vec4(-offset,  offset, 0.0, 0.0)).r +
    shadow2DProj(shadowMap, shadowMapCoord + vec4( offset, -offset, 0.0, 0.0)).r +
    shadow2DProj(shadowMap, shadowMapCoord + vec4( offset,  offset, 0.0, 0.0)).r) / 4.0;
#elif defined(PCF16)
  float offset = shadowMapCoord.w / size;
  float sum = 0.0;
  for (float x = -1.5; x <= 1.5; x += 1.0)
    for (float y = -1.5; y <= 1.5; y += 1.0)
      sum += shadow2DProj(shadowMap, shadowMapCoord + vec4(x * offset, y * offset, 0.0, 0.0)).r;
  return sum / 16.0;
#else
  return shadow2DProj(shadowMap, shadowMapCoord).r;
#endif
}

/* The stored depth, for showing a shadow map. */
float shadow_depth(sampler2D shadowMap, const vec4 shadowMapCoord)
{
  if (shadowMapCoord.z < 0.0)
    return 0.0;
  vec2 st = shadowMapCoord.st / shadowMapCoord.q;
  if (st.s < 0.0 || st.s > 1.0 || st.t < 0.0 || st.t > 1.0)
    return 0.0;
  return texture2D(shadowMap, st).z;
}
)GLSL";

const char* const VarianceShadowMapLibrary = R"GLSL(
/* Variance shadow maps: the map holds the depth and its square. */
float shadow(sampler2D shadowMap, const vec4 shadowMapCoord, const in float size)
{
  if (shadowMapCoord.z < 0.0)
    return 0.0;
  vec2 st = shadowMapCoord.st / shadowMapCoord.q;
  if (st.s < 0.0 || st.s > 1.0 || st.t < 0.0 || st.t > 1.0)
    return 0.0;
  vec4 moments = texture2D(shadowMap, st);
  float distance_to_light = shadowMapCoord.z / shadowMapCoord.q;
  if (distance_to_light <= moments[0])
    return 1.0;
  float variance = moments[1] - moments[0] * moments[0];
  float m = moments[0] - distance_to_light;
  return variance / (variance + m * m);
}

float shadow_depth(sampler2D shadowMap, const vec4 shadowMapCoord)
{
  if (shadowMapCoord.z < 0.0)
    return 0.0;
  vec2 st = shadowMapCoord.st / shadowMapCoord.q;
  if (st.s < 0.0 || st.s > 1.0 || st.t < 0.0 || st.t > 1.0)
    return 0.0;
  return texture2D(shadowMap, st).x;
}
)GLSL";

const char* const ScreenEffectVertexShader = R"GLSL(attribute vec2 vertex;
attribute vec2 tex_coord;
varying vec2 tex_coord_frag;

void main(void)
{
  gl_Position = vec4(vertex, 0.0, 1.0);
  tex_coord_frag = tex_coord;
}
)GLSL";

const char* const ScreenEffectLibrary = R"GLSL(#ifdef MULTI_SAMPLING
#extension GL_ARB_texture_multisample : enable
uniform sampler2DMS screen;
#ifdef DEPTH
uniform sampler2DMS screen_depth;
#endif
#else
uniform sampler2D screen;
#ifdef DEPTH
uniform sampler2D screen_depth;
#endif
#endif

#ifdef GL_ES
precision mediump float;
#endif

varying vec2 tex_coord_frag;
uniform int screen_width;
uniform int screen_height;

ivec2 screen_position()
{
  return ivec2(int(tex_coord_frag.s * float(screen_width)), int(tex_coord_frag.t * float(screen_height)));
}

int screen_x() { return screen_position().x; }
int screen_y() { return screen_position().y; }

#if defined(MULTI_SAMPLING_16)
  #define ZIDARI_SAMPLES 16
#elif defined(MULTI_SAMPLING_8)
  #define ZIDARI_SAMPLES 8
#elif defined(MULTI_SAMPLING_4)
  #define ZIDARI_SAMPLES 4
#elif defined(MULTI_SAMPLING_2)
  #define ZIDARI_SAMPLES 2
#endif

vec4 screen_get_color(ivec2 position)
{
#ifdef ZIDARI_SAMPLES
  vec4 sum = vec4(0.0);
  for (int i = 0; i < ZIDARI_SAMPLES; i++)
    sum += texelFetch(screen, position, i);
  return sum / float(ZIDARI_SAMPLES);
#else
  /* Restores the half pixel that screen_position cut off. */
  return texture2D(screen, (vec2(position) + vec2(0.5)) / vec2(screen_width, screen_height));
#endif
}

#ifdef DEPTH
float screen_get_depth(ivec2 position)
{
#ifdef ZIDARI_SAMPLES
  float sum = 0.0;
  for (int i = 0; i < ZIDARI_SAMPLES; i++)
    sum += texelFetch(screen_depth, position, i).r;
  return sum / float(ZIDARI_SAMPLES);
#else
  return texture2D(screen_depth, (vec2(position) + vec2(0.5)) / vec2(screen_width, screen_height)).r;
#endif
}

float screen_get_depth_fast(ivec2 position)
{
#ifdef ZIDARI_SAMPLES
  return texelFetch(screen_depth, position, 0).r;
#else
  return texture2D(screen_depth, (vec2(position) + vec2(0.5)) / vec2(screen_width, screen_height)).r;
#endif
}
#endif
)GLSL";
