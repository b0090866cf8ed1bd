#include "display/Viewport.h"

#include <allegro5/allegro_opengl.h>

#include <algorithm>
#include <cmath>

namespace {

// Sharp bilinear: every game pixel is a flat square, and only the one screen pixel
// a square edge falls inside is blended, so a scale like 1.5 looks even without blur.
// Below a scale of 1 it is plain bilinear filtering.
const char* const kSharpPixelShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D al_tex;
uniform vec2 texel_count;
uniform float sharpness;
varying vec4 varying_color;
varying vec2 varying_texcoord;
void main()
{
    vec2 texel = varying_texcoord * texel_count;
    vec2 base = floor(texel);
    vec2 offset = texel - base - 0.5;
    float plateau = 0.5 - 0.5 / sharpness;
    offset = (offset - clamp(offset, -plateau, plateau)) * sharpness + 0.5;
    gl_FragColor = varying_color * texture2D(al_tex, (base + offset) / texel_count);
}
)";

bool isWhole(double value) { return value == std::floor(value); }

// Bilinear filtering of pictures whose colours are not weighed by their alpha, as the
// game's are: done here on the four pixels around the point, each colour weighed by its
// alpha, so a clear pixel's colour never tints its neighbour's edge as the texture
// unit's own filtering would. Clamped to the picture's edge, as that filtering is.
const char* const kFilterVertexShader = R"(
#version 130
in vec4 al_pos;
in vec4 al_color;
in vec2 al_texcoord;
uniform mat4 al_projview_matrix;
uniform bool al_use_tex_matrix;
uniform mat4 al_tex_matrix;
out vec4 varying_color;
out vec2 varying_texcoord;
void main()
{
    varying_color = al_color;
    varying_texcoord = al_use_tex_matrix ? (al_tex_matrix * vec4(al_texcoord, 0.0, 1.0)).xy : al_texcoord;
    gl_Position = al_projview_matrix * al_pos;
}
)";
const char* const kFilterPixelShader = R"(
#version 130
uniform sampler2D al_tex;
uniform bool al_use_tex;
in vec4 varying_color;
in vec2 varying_texcoord;
vec4 weighed(ivec2 at, ivec2 last)
{
    vec4 texel = texelFetch(al_tex, clamp(at, ivec2(0), last), 0);
    return vec4(texel.rgb * texel.a, texel.a);
}
void main()
{
    if (!al_use_tex) {
        gl_FragColor = varying_color;
        return;
    }
    ivec2 size = textureSize(al_tex, 0);
    vec2 point = varying_texcoord * vec2(size) - 0.5;
    vec2 part = fract(point);
    ivec2 base = ivec2(floor(point));
    ivec2 last = size - 1;
    vec4 top = mix(weighed(base, last), weighed(base + ivec2(1, 0), last), part.x);
    vec4 bottom = mix(weighed(base + ivec2(0, 1), last), weighed(base + ivec2(1, 1), last), part.x);
    vec4 sum = mix(top, bottom, part.y);
    vec4 texel = sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a) : vec4(0.0);
    gl_FragColor = varying_color * texel;
}
)";

ALLEGRO_SHADER* buildShader(const char* vertex, const char* pixel) {
    ALLEGRO_SHADER* shader = al_create_shader(ALLEGRO_SHADER_GLSL);
    const bool built = shader && al_attach_shader_source(shader, ALLEGRO_VERTEX_SHADER, vertex) &&
                       al_attach_shader_source(shader, ALLEGRO_PIXEL_SHADER, pixel) && al_build_shader(shader);
    if (built) return shader;
    if (shader) al_destroy_shader(shader);
    return nullptr;
}

}  // namespace

Viewport::~Viewport() { release(); }

bool Viewport::landsWhole() const { return scale == 1.0 || (scale > 1.0 && isWhole(scale * kArtPixel)); }

bool Viewport::isDirect() const { return landsWhole() || filtered; }

void Viewport::fit(int w, int h) {
    targetWidth = std::max(1, w);
    targetHeight = std::max(1, h);
    scale = std::min(static_cast<double>(targetWidth) / kGameWidth, static_cast<double>(targetHeight) / kGameHeight);
    // Rounded to whole pixels, never past the target, never empty.
    width = std::clamp(static_cast<int>(std::lround(kGameWidth * scale)), 1, targetWidth);
    height = std::clamp(static_cast<int>(std::lround(kGameHeight * scale)), 1, targetHeight);
    x = (targetWidth - width) / 2;
    y = (targetHeight - height) / 2;
}

Viewport::Point Viewport::toScreen(const Point& game) const {
    return Point{x + game.x * width / kGameWidth, y + game.y * height / kGameHeight};
}

Viewport::Point Viewport::toGame(const Point& screen) const {
    return Point{(screen.x - x) * kGameWidth / width, (screen.y - y) * kGameHeight / height};
}

void Viewport::release() {
    if (picture) al_destroy_bitmap(picture);
    picture = nullptr;
    if (filterShader) al_destroy_shader(filterShader);
    filterShader = nullptr;
    filterTried = false;
    filtered = false;
    if (shader) al_destroy_shader(shader);
    shader = nullptr;
    shaderTried = false;
}

void Viewport::begin(ALLEGRO_BITMAP* onto) {
    target = onto;
    if (!target) return;
    fit(al_get_bitmap_width(target), al_get_bitmap_height(target));
    filtered = false;
    if (scale < 1.0 && canFilter()) {
        al_set_target_bitmap(target);
        // The shader belongs to the target it is used on; refused, the picture does the work.
        filtered = al_use_shader(filterShader);
    }
    ALLEGRO_TRANSFORM place;
    al_identity_transform(&place);
    if (isDirect()) {
        al_set_target_bitmap(target);
        // Whole-pixel offsets keep the drawing exact; the clip keeps it off the bars.
        al_scale_transform(&place, scale, scale);
        al_translate_transform(&place, x, y);
        al_use_transform(&place);
        al_set_clipping_rectangle(x, y, width, height);
        return;
    }
    prepareScaledPicture();
    al_set_target_bitmap(picture ? picture : target);
    al_use_transform(&place);
    al_reset_clipping_rectangle();
}

bool Viewport::canFilter() {
    // A memory target is drawn in software, where no shader reaches every picture.
    if (al_get_bitmap_flags(target) & ALLEGRO_MEMORY_BITMAP) return false;
    ALLEGRO_DISPLAY* display = al_get_current_display();
    if (!display || !(al_get_display_flags(display) & ALLEGRO_PROGRAMMABLE_PIPELINE)) return false;
    if (!filterTried) {
        filterTried = true;
        filterShader = buildShader(kFilterVertexShader, kFilterPixelShader);
    }
    return filterShader != nullptr;
}

void Viewport::prepareScaledPicture() {
    // Memory bitmaps made before the display existed cannot be drawn fast onto it.
    const bool onVideo = !(al_get_bitmap_flags(target) & ALLEGRO_MEMORY_BITMAP);
    const bool pictureOnVideo = picture && !(al_get_bitmap_flags(picture) & ALLEGRO_MEMORY_BITMAP);
    if (picture && pictureOnVideo == onVideo) return;
    if (picture) al_destroy_bitmap(picture);
    const int flags = al_get_new_bitmap_flags();
    int wanted = flags & ~(ALLEGRO_MEMORY_BITMAP | ALLEGRO_VIDEO_BITMAP);
    wanted |= onVideo ? ALLEGRO_VIDEO_BITMAP : ALLEGRO_MEMORY_BITMAP;
    // Art pixels do not land on whole target pixels here: filtered (sharply, with the shader).
    wanted |= ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR;
    al_set_new_bitmap_flags(wanted);
    picture = al_create_bitmap(kGameWidth, kGameHeight);
    al_set_new_bitmap_flags(flags);
}

void Viewport::finish() {
    if (!target) return;
    al_set_target_bitmap(target);
    ALLEGRO_TRANSFORM identity;
    al_identity_transform(&identity);
    al_use_transform(&identity);
    al_reset_clipping_rectangle();
    if (filtered) al_use_shader(nullptr);
    drawBars();
    if (!isDirect() && picture) {
        int op, source, dest;
        al_get_blender(&op, &source, &dest);
        // The picture covers its rectangle whole: a copy, not a blend.
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        useSharpShader(true);
        al_draw_scaled_bitmap(picture, 0, 0, kGameWidth, kGameHeight, x, y, width, height, 0);
        useSharpShader(false);
        al_set_blender(op, source, dest);
    }
    target = nullptr;
}

void Viewport::clearRectangle(int left, int top, int w, int h) const {
    if (w <= 0 || h <= 0) return;
    al_set_clipping_rectangle(left, top, w, h);
    al_clear_to_color(al_map_rgb(0, 0, 0));
}

void Viewport::drawBars() const {
    // Only the bars are filled, so the frame costs no extra full-target pass.
    clearRectangle(0, 0, targetWidth, y);
    clearRectangle(0, y + height, targetWidth, targetHeight - y - height);
    clearRectangle(0, y, x, height);
    clearRectangle(x + width, y, targetWidth - x - width, height);
    al_reset_clipping_rectangle();
}

void Viewport::useSharpShader(bool on) {
    ALLEGRO_DISPLAY* display = al_get_current_display();
    if (!display || !(al_get_display_flags(display) & ALLEGRO_PROGRAMMABLE_PIPELINE)) return;
    if (!on) {
        if (shader) al_use_shader(nullptr);
        return;
    }
    if (!shaderTried) {
        shaderTried = true;
        shader = buildShader(al_get_default_shader_source(ALLEGRO_SHADER_GLSL, ALLEGRO_VERTEX_SHADER), kSharpPixelShader);
    }
    // Without the shader the picture's own filtering does the work.
    if (!shader || !al_use_shader(shader)) return;
    int textureWidth = kGameWidth, textureHeight = kGameHeight;
    al_get_opengl_texture_size(picture, &textureWidth, &textureHeight);
    const float texels[2] = {static_cast<float>(textureWidth), static_cast<float>(textureHeight)};
    al_set_shader_float_vector("texel_count", 2, texels, 1);
    al_set_shader_float("sharpness", static_cast<float>(std::max(1.0, scale)));
}
