#include "engine/render/RenderDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleFiller.h"

namespace engine {

namespace {

// Tinted copies are made in tiles of this many pixels square, as they are drawn from.
constexpr int kTintTile = 64;
// Textures up to this size have a tinted copy in one piece (drawn at any scale); larger ones, glyph
// atlases, one of each tile (drawn at their own size only), so that no frame pays for a million pixels.
constexpr int kMostWholeTintedPixels = 512 * 512;

// One tile's pixels with the tint multiplied in, top row first, as the renderer's tinted blit makes them
// (looked up in the tint's products).
void TintTile(const Color32* bottomRow, int width, int height, const SDL_Rect& area,
              const uint32_t (&scaled)[4][256], uint32_t* out) {
    for (int y = 0; y < area.h; ++y) {
        const Color32* row = bottomRow + static_cast<ptrdiff_t>(height - 1 - (area.y + y)) * width + area.x;
        for (int x = 0; x < area.w; ++x) {
            const Color32 p = row[x];
            out[y * area.w + x] = scaled[0][p.a] | scaled[1][p.r] | scaled[2][p.g] | scaled[3][p.b];
        }
    }
}

void TintProducts(SDL_Color tint, uint32_t (&scaled)[4][256]) {
    const Uint8 factors[4] = {tint.a, tint.r, tint.g, tint.b};
    for (int c = 0; c < 4; ++c)
        for (uint32_t v = 0; v < 256; ++v)
            scaled[c][v] = (v * factors[c] / 255) << (24 - 8 * c);
}

// Every device-side picture uses one format, the software renderer's fastest, so that blits between
// textures, targets and the headless surface need no conversion.
constexpr Uint32 kDeviceFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Color ToSdl(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    // The software renderer on a surface needs no video driver at all; the dummy driver is chosen anyway
    // in case anything later starts SDL's video, so that no display is ever looked for.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    if (!d->SetPictureSize(width, height)) return nullptr;
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window) {
    if (!window) {
        Log::Error("The render device needs a window");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->window_ = window;
    d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!d->renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!d->renderer_) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        d->window_ = nullptr;
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0)
        d->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d->renderer_, &w, &h);
    if (!d->SetPictureSize(std::max(1, w), std::max(1, h))) return nullptr;
    return d;
}

RenderDevice::~RenderDevice() {
    ReleaseUploaded();
    if (pictureTexture_) SDL_DestroyTexture(pictureTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool RenderDevice::SetPictureSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("The picture size must be positive: " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    if (width == pictureWidth_ && height == pictureHeight_ && (surface_ || pictureTexture_)) return true;
    if (IsHeadless()) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kDeviceFormat);
        if (!s) {
            Log::Error(std::string("The headless picture could not be made: ") + SDL_GetError());
            return false;
        }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        if (!r) {
            Log::Error(std::string("The software renderer could not be made: ") + SDL_GetError());
            SDL_FreeSurface(s);
            return false;
        }
        // Textures belong to the renderer: a new renderer needs new device copies.
        ReleaseUploaded();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = s;
        renderer_ = r;
        software_ = true;
        pictureWidth_ = width;
        pictureHeight_ = height;
        target_ = nullptr;
        clip_.reset();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return true;
    }
    const int oldWidth = pictureWidth_, oldHeight = pictureHeight_;
    pictureWidth_ = width;
    pictureHeight_ = height;
    if (MakePictureTarget()) return true;
    // The old picture is still there: keep its size with it.
    pictureWidth_ = oldWidth;
    pictureHeight_ = oldHeight;
    return false;
}

bool RenderDevice::MakePictureTarget() {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, kDeviceFormat, SDL_TEXTUREACCESS_TARGET, pictureWidth_, pictureHeight_);
    if (!t) {
        Log::Error(std::string("The picture could not be made: ") + SDL_GetError());
        return false;
    }
    if (pictureTexture_) SDL_DestroyTexture(pictureTexture_);
    pictureTexture_ = t;
    SDL_SetTextureBlendMode(pictureTexture_, SDL_BLENDMODE_NONE);
    target_ = nullptr;
    clip_.reset();
    SDL_SetRenderTarget(renderer_, pictureTexture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return true;
}

void RenderDevice::GetOutputSize(int& width, int& height) const {
    if (IsHeadless()) {
        width = pictureWidth_;
        height = pictureHeight_;
        return;
    }
    // The renderer reports its bound target's size while one is set (the picture is bound for most of
    // a frame), so ask the window for its drawable size instead.
    if (window_ != nullptr) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
        return;
    }
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void RenderDevice::SetPresentBox(const Rect& box) {
    presentBox_ = box;
    presentBoxSet_ = true;
}

void RenderDevice::BeginFrame(Color clear) {
    ++frame_;
    // Tinted copies not drawn for a second are let go.
    constexpr uint64_t kKeepFrames = 60;
    if (frame_ % kKeepFrames == 0)
        std::erase_if(tinted_, [this](auto& entry) {
            if (frame_ - entry.second.lastFrame <= kKeepFrames) return false;
            DestroyTinted(entry.second);
            return true;
        });
    SetTarget(nullptr);
    Clear(clear);
}

void RenderDevice::Present() {
    if (IsHeadless()) {
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color b = ToSdl(borderColor_);
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
    SDL_RenderClear(renderer_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_FRect dst{0, 0, static_cast<float>(ow), static_cast<float>(oh)};
    if (presentBoxSet_) dst = {presentBox_.x, presentBox_.y, presentBox_.width, presentBox_.height};
    SDL_RenderCopyF(renderer_, pictureTexture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    // Back to the picture, which keeps the frame for screenshots until the next BeginFrame.
    SDL_SetRenderTarget(renderer_, target_ ? target_->native_ : pictureTexture_);
    ApplyClip();
}

bool RenderDevice::SetTarget(Texture* target) {
    if (target && !target->IsRenderTarget()) {
        Log::Error("Only a render-target texture can be drawn into: " + target->Name());
        return false;
    }
    SDL_Texture* native = IsHeadless() ? nullptr : pictureTexture_;
    if (target) {
        native = NativeTexture(*target);
        if (!native) return false;
    }
    if (SDL_SetRenderTarget(renderer_, native) != 0) {
        Log::Error(std::string("The render target could not be set: ") + SDL_GetError());
        return false;
    }
    target_ = target;
    // SDL keeps one clip per target; a new target starts unclipped.
    clip_.reset();
    ApplyClip();
    return true;
}

int RenderDevice::TargetWidth() const {
    return target_ ? target_->Width() : pictureWidth_;
}
int RenderDevice::TargetHeight() const {
    return target_ ? target_->Height() : pictureHeight_;
}

void RenderDevice::Clear(Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void RenderDevice::SetClipRect(const std::optional<Rect>& rect, PixelOrigin origin) {
    if (!rect) {
        clip_.reset();
    } else {
        Rect r = *rect;
        if (origin == PixelOrigin::BottomLeft) r.y = static_cast<float>(TargetHeight()) - (r.y + r.height);
        clip_ = r;
    }
    ApplyClip();
}

void RenderDevice::ApplyClip() {
    if (!clip_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r = ClipPixels();
    SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Rect RenderDevice::ClipPixels() const {
    if (!clip_) return {0, 0, TargetWidth(), TargetHeight()};
    int x0 = static_cast<int>(std::floor(clip_->x));
    int y0 = static_cast<int>(std::floor(clip_->y));
    int x1 = static_cast<int>(std::ceil(clip_->x + clip_->width));
    int y1 = static_cast<int>(std::ceil(clip_->y + clip_->height));
    // SDL reads an empty clip rectangle as "no clip"; an empty one must hide everything instead.
    if (x1 <= x0 || y1 <= y0) {
        x0 = -2;
        y0 = -2;
        x1 = -1;
        y1 = -1;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RenderDevice::ApplyBlend(BlendMode blend) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
}

void RenderDevice::FillRect(const Rect& rect, Color color, PixelOrigin origin, BlendMode blend) {
    SDL_Color c = ToSdl(color);
    ApplyBlend(blend);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    float y = origin == PixelOrigin::BottomLeft ? static_cast<float>(TargetHeight()) - (rect.y + rect.height)
                                                : rect.y;
    SDL_FRect r{rect.x, y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &r);
}

void RenderDevice::DrawGeometry(std::span<const RenderVertex> vertices, std::span<const int> indices,
                                const Texture* texture, PixelOrigin origin, BlendMode blend) {
    if (vertices.empty()) return;
    const int n = static_cast<int>(vertices.size());
    if (indices.empty() && n % 3 != 0) {
        Log::Error("Triangles need three vertices each; got " + std::to_string(n));
        return;
    }
    for (int i : indices) {
        if (i < 0 || i >= n) {
            Log::Error("Triangle index " + std::to_string(i) + " is outside the " + std::to_string(n) +
                       " vertices");
            return;
        }
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Triangle indices come in threes; got " + std::to_string(indices.size()));
        return;
    }
    SDL_Texture* native = nullptr;
    if (texture) {
        native = NativeTexture(*texture);
        if (!native) return;
        if (texture == target_) {
            Log::Error("A render target cannot be drawn into itself: " + texture->Name());
            return;
        }
        SDL_SetTextureBlendMode(native, ToSdl(blend));
    }
    ApplyBlend(blend);
    vertexScratch_.resize(vertices.size());
    const bool flip = origin == PixelOrigin::BottomLeft;
    const float h = static_cast<float>(TargetHeight());
    // SDL's software renderer draws rectangles of triangles as pixel blits and truncates their texture
    // coordinates to whole texels, so a coordinate a rounding error below a texel edge (1 − 1/3 of 12
    // texels is 7.9999995) would start a texel early. Such coordinates are moved just past the edge.
    const bool snap = native && software_;
    const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
    auto snapped = [](float c, float size) {
        float t = c * size;
        float r = std::round(t);
        if (std::fabs(t - r) >= 1e-3f) return c;
        // The far edge stays exactly on the texture's edge: past it the blit would be refused.
        return r >= size ? 1.0f : r <= 0.0f ? 0.0f : (r + 1e-3f) / size;
    };
    for (size_t i = 0; i < vertices.size(); ++i) {
        const RenderVertex& v = vertices[i];
        SDL_FPoint uv{v.uv.x, v.uv.y};
        if (snap) uv = {snapped(uv.x, tw), snapped(uv.y, th)};
        vertexScratch_[i] = {{v.position.x, flip ? h - v.position.y : v.position.y}, ToSdl(v.color), uv};
    }
    if (software_) {
        DrawSoftware(texture, native, blend, n, indices);
        return;
    }
    SDL_RenderGeometry(renderer_, native, vertexScratch_.data(), n,
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    trianglesDrawn_ += indices.empty() ? static_cast<uint64_t>(n / 3) : indices.size() / 3;
}

void RenderDevice::DrawSoftware(const Texture* texture, SDL_Texture* native, BlendMode blend, int vertexCount,
                                std::span<const int> indices) {
    // SDL's software renderer fills triangles pixel by pixel, several times slower than its blits and
    // fills even for the rectangles most pictures and glyphs are; and an invisible triangle costs as
    // much as a visible one.
    const bool fadesOut = blend == BlendMode::Alpha || blend == BlendMode::Additive;
    if (fadesOut && std::all_of(vertexScratch_.begin(), vertexScratch_.begin() + vertexCount,
                                [](const SDL_Vertex& v) { return v.color.a == 0; }))
        return;
    const int count = indices.empty() ? vertexCount : static_cast<int>(indices.size());
    auto at = [&](int i) { return indices.empty() ? i : indices[static_cast<size_t>(i)]; };
    indexScratch_.clear();
    // Slanted triangles of a picture (a rotated image) drawn straight into the headless picture by a
    // filler that gives SDL's pixels at a fraction of its cost; the rest go to SDL.
    // It reads the texels the renderer holds (a headless device makes its pictures lockable for this).
    bool ownFill = surface_ && !target_ && native && !texture->renderTarget_ &&
                   (blend == BlendMode::Alpha || blend == BlendMode::None);
    TriangleFiller::Target picture;
    TriangleFiller::Source source;
    void* texels = nullptr;
    int pitch = 0;
    if (ownFill && SDL_LockTexture(native, nullptr, &texels, &pitch) == 0) {
        // The software renderer's lock hands out its own pixels: unlocking copies nothing back.
        SDL_UnlockTexture(native);
        picture = {static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4,
                   ClipPixels()};
        source = {static_cast<const uint32_t*>(texels), texture->width_, texture->height_, pitch / 4};
    } else {
        ownFill = false;
    }
    int tri[6];
    for (int i = 0; i < count;) {
        if (i + 6 <= count) {
            for (int k = 0; k < 6; ++k)
                tri[k] = at(i + k);
            if (DrawRectangle(texture, native, blend, tri)) {
                i += 6;
                continue;
            }
            // A whole picture a fraction larger than its own size (a button scaling in) has more pixels
            // than texels, so it is no blit. Laid out from its lower-left corner, as pictures are, SDL
            // fills its two triangles texel by texel, as the filler does.
            if (ownFill && WholePictureFromLowerLeft(tri)) {
                const SDL_Vertex& a = vertexScratch_[static_cast<size_t>(tri[0])];
                FlushTriangles(native);
                SDL_RenderFlush(renderer_);
                const bool blended = blend == BlendMode::Alpha;
                if (TriangleFiller::Fill(picture, source, a, vertexScratch_[static_cast<size_t>(tri[1])],
                                         vertexScratch_[static_cast<size_t>(tri[2])], blended) &&
                    TriangleFiller::Fill(picture, source, a, vertexScratch_[static_cast<size_t>(tri[4])],
                                         vertexScratch_[static_cast<size_t>(tri[5])], blended)) {
                    trianglesDrawn_ += 2;
                    i += 6;
                    continue;
                }
            }
        }
        if (ownFill) {
            const SDL_Vertex& a = vertexScratch_[static_cast<size_t>(at(i))];
            const SDL_Vertex& b = vertexScratch_[static_cast<size_t>(at(i + 1))];
            const SDL_Vertex& c = vertexScratch_[static_cast<size_t>(at(i + 2))];
            if (TriangleFiller::Fills(a, b, c)) {
                // What SDL holds queued lands first, so that the triangles keep their order.
                FlushTriangles(native);
                SDL_RenderFlush(renderer_);
                if (TriangleFiller::Fill(picture, source, a, b, c, blend == BlendMode::Alpha)) {
                    ++trianglesDrawn_;
                    i += 3;
                    continue;
                }
            }
        }
        for (int k = 0; k < 3; ++k)
            indexScratch_.push_back(at(i + k));
        i += 3;
    }
    FlushTriangles(native);
}

bool RenderDevice::WholePictureFromLowerLeft(const int* tri) const {
    if (tri[3] != tri[0] || tri[4] != tri[2]) return false;
    const SDL_Vertex& a = vertexScratch_[static_cast<size_t>(tri[0])];
    const SDL_Vertex& b = vertexScratch_[static_cast<size_t>(tri[1])];
    const SDL_Vertex& c = vertexScratch_[static_cast<size_t>(tri[2])];
    const SDL_Vertex& d = vertexScratch_[static_cast<size_t>(tri[5])];
    auto same = [](SDL_Color p, SDL_Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, d.color)) return false;
    auto at = [](const SDL_Vertex& v, float x, float y, float u, float w) {
        return v.position.x == x && v.position.y == y && v.tex_coord.x == u && v.tex_coord.y == w;
    };
    // Corners lower-left, upper-left, upper-right, lower-right (rows counted from the top).
    const float x0 = a.position.x, y1 = a.position.y, y0 = b.position.y, x1 = c.position.x;
    return x1 > x0 && y1 > y0 && at(a, x0, y1, 0, 1) && at(b, x0, y0, 0, 0) && at(c, x1, y0, 1, 0) &&
           at(d, x1, y1, 1, 1);
}

bool RenderDevice::BlitTinted(const Texture& texture, SDL_Texture* native, SDL_Color tint,
                              const SDL_Rect& source, const SDL_Rect& destination) {
    if (!surface_ || target_ || texture.renderTarget_ || surface_->format->format != kDeviceFormat)
        return false;
    const SDL_Rect clip = ClipPixels();
    if (source.w != destination.w || source.h != destination.h) {
        // SDL stretches a picture smoothly only with its smooth filter. A stretched copy that lies inside
        // the picture but crosses the clip has its source cut in proportion by SDL (other texels): left to
        // SDL.
        if (texture.filter_ != FilterMode::Bilinear) return false;
        const bool insidePicture = destination.x >= 0 && destination.y >= 0 &&
                                   destination.x + destination.w <= surface_->w &&
                                   destination.y + destination.h <= surface_->h;
        const bool insideClip = destination.x >= clip.x && destination.y >= clip.y &&
                                destination.x + destination.w <= clip.x + clip.w &&
                                destination.y + destination.h <= clip.y + clip.h;
        if (insidePicture && !insideClip) return false;
    }
    Uint32 format = 0;
    if (SDL_QueryTexture(native, &format, nullptr, nullptr, nullptr) != 0 || format != kDeviceFormat)
        return false;
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(native, nullptr, &texels, &pitch) != 0) return false;
    // The software renderer's lock hands out its own pixels: unlocking copies nothing back.
    SDL_UnlockTexture(native);
    // What SDL holds queued lands first, so that the drawing keeps its order.
    SDL_RenderFlush(renderer_);
    const TintedBlit::Target picture{static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                                     surface_->pitch / 4, clip};
    const TintedBlit::Source from{static_cast<const uint32_t*>(texels), texture.width_, texture.height_,
                                  pitch / 4};
    if (!tintedBlit_.Draw(picture, from, source, destination, tint)) return false;
    trianglesDrawn_ += 2;
    return true;
}

void RenderDevice::FlushTriangles(SDL_Texture* native) {
    if (indexScratch_.empty()) return;
    SDL_RenderGeometry(renderer_, native, vertexScratch_.data(), static_cast<int>(vertexScratch_.size()),
                       indexScratch_.data(), static_cast<int>(indexScratch_.size()));
    trianglesDrawn_ += indexScratch_.size() / 3;
    indexScratch_.clear();
}

bool RenderDevice::DrawRectangle(const Texture* texture, SDL_Texture* native, BlendMode blend,
                                 const int* tri) {
    const SDL_Vertex& first = vertexScratch_[static_cast<size_t>(tri[0])];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (int k = 1; k < 6; ++k) {
        const SDL_FPoint& p = vertexScratch_[static_cast<size_t>(tri[k])].position;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Triangles on one line cover no pixel.
    if (!(x1 > x0) || !(y1 > y0)) return true;
    // Every corner of both triangles is a corner of the box, all in one colour, with texture coordinates
    // that follow x and y alone.
    float u[2] = {0, 0}, v[2] = {0, 0};
    bool uSeen[2] = {false, false}, vSeen[2] = {false, false};
    int corners[2] = {0, 0};
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& p = vertexScratch_[static_cast<size_t>(tri[k])];
        const int right = p.position.x == x1 ? 1 : 0, bottom = p.position.y == y1 ? 1 : 0;
        if ((!right && p.position.x != x0) || (!bottom && p.position.y != y0)) return false;
        if (std::memcmp(&p.color, &first.color, sizeof(SDL_Color)) != 0) return false;
        corners[k / 3] |= 1 << (right | bottom << 1);
        if (!native) continue;
        if (uSeen[right] && u[right] != p.tex_coord.x) return false;
        if (vSeen[bottom] && v[bottom] != p.tex_coord.y) return false;
        u[right] = p.tex_coord.x;
        v[bottom] = p.tex_coord.y;
        uSeen[right] = vSeen[bottom] = true;
    }
    // Two halves of the box: each triangle misses one corner, and the two missed corners are opposite
    // (top-left and bottom-right, or top-right and bottom-left).
    const int missed = (corners[0] ^ 0xF) | (corners[1] ^ 0xF);
    if (std::popcount(static_cast<unsigned>(corners[0])) != 3 ||
        std::popcount(static_cast<unsigned>(corners[1])) != 3 || (missed != 0x9 && missed != 0x6))
        return false;
    const SDL_Color c = first.color;
    const bool fadesOut = blend == BlendMode::Alpha || blend == BlendMode::Additive;
    if (fadesOut && c.a == 0) return true;
    // The pixels whose centres the triangles cover.
    const int px0 = static_cast<int>(std::ceil(x0 - 0.5f)), px1 = static_cast<int>(std::ceil(x1 - 0.5f));
    const int py0 = static_cast<int>(std::ceil(y0 - 0.5f)), py1 = static_cast<int>(std::ceil(y1 - 0.5f));
    if (px1 <= px0 || py1 <= py0) return true;
    const SDL_FRect dst{static_cast<float>(px0), static_cast<float>(py0), static_cast<float>(px1 - px0),
                        static_cast<float>(py1 - py0)};
    // Fully opaque pixels replace what is below: a copy, not a blend.
    const bool opaque = blend == BlendMode::Alpha && c.a == 255 && (!texture || texture->opaque_);
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : ToSdl(blend);
    if (!native) {
        FlushTriangles(nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ApplyBlend(blend);
        trianglesDrawn_ += 2;
        return true;
    }
    // Mirrored pictures stay triangles.
    if (!(u[1] > u[0]) || !(v[1] > v[0])) return false;
    const int tw = texture->Width(), th = texture->Height();
    const float su0 = u[0] * static_cast<float>(tw), su1 = u[1] * static_cast<float>(tw);
    const float sv0 = v[0] * static_cast<float>(th), sv1 = v[1] * static_cast<float>(th);
    SDL_Rect src;
    auto texelFor = [&](float s0, float d0, float s1, float d1, int pixel, int pixels, int size, int& start,
                        int& length) {
        if (std::fabs((s1 - s0) - (d1 - d0)) <= 0.01f * (d1 - d0) + 0.01f) {
            // Drawn at its own size: each pixel takes the texel under its centre, as the triangles do.
            start = static_cast<int>(std::floor(s0 + (static_cast<float>(pixel) + 0.5f - d0)));
            length = pixels;
        } else {
            start = static_cast<int>(std::lround(s0));
            length = static_cast<int>(std::lround(s1)) - start;
        }
        return start >= 0 && length > 0 && start + length <= size;
    };
    if (!texelFor(su0, x0, su1, x1, px0, px1 - px0, tw, src.x, src.w) ||
        !texelFor(sv0, y0, sv1, y1, py0, py1 - py0, th, src.y, src.h))
        return false;
    FlushTriangles(native);
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    if (tinted && blend == BlendMode::Alpha && !texture->renderTarget_) {
        // SDL blends tinted pixels several times slower than plain ones: a tint that stays is drawn from a
        // copy that has it in its pixels.
        if (texture->width_ * texture->height_ <= kMostWholeTintedPixels) {
            if (SDL_Texture* copy = TintedCopy(*texture, c, src)) {
                SDL_RenderCopyF(renderer_, copy, &src, &dst);
                trianglesDrawn_ += 2;
                return true;
            }
        } else if (src.w == px1 - px0 && src.h == py1 - py0 && DrawTintedTiles(*texture, c, src, px0, py0)) {
            trianglesDrawn_ += 2;
            return true;
        }
    }
    // A copy at its own size untinted is SDL's quickest blit; the rest costs SDL a stretch into a new
    // picture or its generic blender.
    const bool ownSize = src.w == px1 - px0 && src.h == py1 - py0;
    if (mode == SDL_BLENDMODE_BLEND && (tinted || !ownSize) &&
        BlitTinted(*texture, native, c, src, {px0, py0, px1 - px0, py1 - py0}))
        return true;
    SDL_SetTextureColorMod(native, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(native, c.a);
    SDL_SetTextureBlendMode(native, mode);
    SDL_RenderCopyF(renderer_, native, &src, &dst);
    // The renderer took the tint with the copy; the triangles that follow carry their own colours.
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    SDL_SetTextureBlendMode(native, ToSdl(blend));
    trianglesDrawn_ += 2;
    return true;
}

void RenderDevice::DrawTexture(const Texture& texture, const std::optional<Rect>& source,
                               const Rect& destination, Color tint, PixelOrigin origin, BlendMode blend) {
    const float tw = static_cast<float>(texture.Width());
    const float th = static_cast<float>(texture.Height());
    Rect s = source.value_or(Rect{0, 0, tw, th});
    float u0 = s.x / tw, u1 = (s.x + s.width) / tw;
    float v0 = s.y / th, v1 = (s.y + s.height) / th;
    Rect d = destination;
    if (origin == PixelOrigin::BottomLeft) d.y = static_cast<float>(TargetHeight()) - (d.y + d.height);
    RenderVertex q[4] = {{{d.x, d.y}, tint, {u0, v0}},
                         {{d.x + d.width, d.y}, tint, {u1, v0}},
                         {{d.x + d.width, d.y + d.height}, tint, {u1, v1}},
                         {{d.x, d.y + d.height}, tint, {u0, v1}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(q, kQuad, &texture, PixelOrigin::TopLeft, blend);
}

std::vector<Color32> RenderDevice::ReadPixels(int& width, int& height) {
    width = TargetWidth();
    height = TargetHeight();
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Reading goes through the whole target, whatever the clip.
    SDL_RenderSetClipRect(renderer_, nullptr);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, kDeviceFormat, argb.data(), width * 4);
    ApplyClip();
    if (rc != 0) {
        Log::Error(std::string("The picture could not be read: ") + SDL_GetError());
        width = height = 0;
        return {};
    }
    std::vector<Color32> out(argb.size());
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = &argb[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width)];
        Color32* dst = &out[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            dst[x] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                      static_cast<uint8_t>(p >> 24)};
        }
    }
    return out;
}

std::shared_ptr<Texture> RenderDevice::CapturePicture() {
    return CaptureTarget(nullptr);
}

std::shared_ptr<Texture> RenderDevice::CaptureTarget(Texture* target) {
    if (target && !target->IsRenderTarget()) return nullptr;
    Texture* previous = target_;
    std::optional<Rect> previousClip = clip_;
    if (target != target_ && !SetTarget(target)) return nullptr;
    int w = 0, h = 0;
    std::vector<Color32> pixels = ReadPixels(w, h);
    if (target != previous) {
        SetTarget(previous);
        clip_ = previousClip;
        ApplyClip();
    }
    if (pixels.empty()) return nullptr;
    auto t = std::make_shared<Texture>(w, h, false);
    t->pixels_ = std::move(pixels);
    return t;
}

bool RenderDevice::SaveScreenshot(const std::string& path) {
    auto picture = CapturePicture();
    if (!picture) {
        Log::Error("Screenshot could not be taken: " + path);
        return false;
    }
    return picture->SavePng(path);
}

SDL_Texture* RenderDevice::NativeTexture(const Texture& texture) {
    auto& t = const_cast<Texture&>(texture);
    if (t.device_ && t.device_ != this) t.device_->Forget(&t);
    if (!t.native_) {
        // Headless pictures are lockable, so that the triangle filler reads the texels the renderer holds
        // (for the software renderer a lock is a pointer to them, no copy).
        const int access = t.renderTarget_ ? SDL_TEXTUREACCESS_TARGET
                           : surface_      ? SDL_TEXTUREACCESS_STREAMING
                                           : SDL_TEXTUREACCESS_STATIC;
        t.native_ = SDL_CreateTexture(renderer_, kDeviceFormat, access, t.width_, t.height_);
        if (!t.native_) {
            Log::Error("Texture could not be made on the device: " + t.name_ + " (" + SDL_GetError() + ")");
            return nullptr;
        }
        t.device_ = this;
        t.uploadedVersion_ = 0;
        t.filterDirty_ = true;
        uploaded_.insert(&t);
        SDL_SetTextureBlendMode(t.native_, SDL_BLENDMODE_BLEND);
        if (t.renderTarget_) {
            // A new target starts clear, not with whatever the memory held.
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, t.native_);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SDL_SetRenderTarget(renderer_, previous);
            ApplyClip();
        }
    }
    if (t.filterDirty_) {
        SDL_SetTextureScaleMode(t.native_,
                                t.filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        t.filterDirty_ = false;
    }
    if (!t.renderTarget_ && t.uploadedVersion_ != t.version_) {
        // A copy made before needs only the rows changed since; a new one needs them all.
        const bool whole = t.uploadedVersion_ == 0;
        const int begin = whole ? 0 : std::min(t.changedBegin_, t.height_);
        const int end = whole ? t.height_ : std::max(begin, t.changedEnd_);
        const int rows = end - begin;
        if (rows > 0) {
            // Memory keeps the bottom row first and RGBA32; the device wants the top row first in its format.
            std::vector<uint32_t> staging(static_cast<size_t>(t.width_) * static_cast<size_t>(rows));
            for (int r = 0; r < rows; ++r) {
                const int y = end - 1 - r;
                SDL_ConvertPixels(t.width_, 1, SDL_PIXELFORMAT_RGBA32,
                                  &t.pixels_[static_cast<size_t>(y) * static_cast<size_t>(t.width_)],
                                  t.width_ * 4, kDeviceFormat,
                                  &staging[static_cast<size_t>(r) * static_cast<size_t>(t.width_)],
                                  t.width_ * 4);
            }
            const SDL_Rect area{0, t.height_ - end, t.width_, rows};
            SDL_UpdateTexture(t.native_, &area, staging.data(), t.width_ * 4);
            const auto first = t.pixels_.begin() + static_cast<std::ptrdiff_t>(begin) * t.width_;
            const bool rowsOpaque = std::all_of(first, first + static_cast<std::ptrdiff_t>(rows) * t.width_,
                                                [](const Color32& p) { return p.a == 255; });
            // Rows written on their own can only keep a picture opaque; a whole upload decides anew.
            t.opaque_ = rowsOpaque && (whole || t.opaque_);
        }
        t.uploadedVersion_ = t.version_;
        t.changedBegin_ = t.changedEnd_ = 0;
    }
    return t.native_;
}

bool RenderDevice::IsOpaque(const Texture& texture) {
    if (texture.renderTarget_ || !NativeTexture(texture)) return false;
    return texture.opaque_;
}

RenderDevice::Tinted* RenderDevice::SettledTint(const Texture& texture, SDL_Color tint) {
    const TintKey key{&texture, static_cast<uint32_t>(tint.r) << 24 | static_cast<uint32_t>(tint.g) << 16 |
                                    static_cast<uint32_t>(tint.b) << 8 | tint.a};
    Tinted& entry = tinted_[key];
    // A copy pays off only for a tint drawn frame after frame on pixels that stay: a fading tint, or a
    // texture that keeps changing (a glyph atlas taking new sizes), would be copied every frame.
    constexpr uint64_t kSettleFrames = 10;
    if (entry.seenVersion != texture.version_ || entry.lastFrame + 1 < frame_) entry.settledFrom = frame_;
    entry.lastFrame = frame_;
    entry.seenVersion = texture.version_;
    if (entry.version == texture.version_ && !entry.tilesMade.empty()) return &entry;
    if (frame_ - entry.settledFrom < kSettleFrames) return nullptr;
    // The pixels changed (or there is no copy yet): every tile is made again as it is drawn from.
    const int w = texture.width_, h = texture.height_;
    entry.tilesMade.assign(static_cast<size_t>((w + kTintTile - 1) / kTintTile) *
                               static_cast<size_t>((h + kTintTile - 1) / kTintTile),
                           false);
    entry.version = texture.version_;
    return &entry;
}

SDL_Texture* RenderDevice::TintedCopy(const Texture& texture, SDL_Color tint, const SDL_Rect& source) {
    Tinted* entry = SettledTint(texture, tint);
    if (!entry) return nullptr;
    const int w = texture.width_, h = texture.height_;
    if (!entry->native) {
        entry->native = SDL_CreateTexture(renderer_, kDeviceFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!entry->native) return nullptr;
        SDL_SetTextureBlendMode(entry->native, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(
            entry->native, texture.filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    // Tiles are made as they are first drawn from.
    const int tilesX = (w + kTintTile - 1) / kTintTile;
    const int tx0 = std::clamp(source.x, 0, w) / kTintTile, ty0 = std::clamp(source.y, 0, h) / kTintTile;
    const int tx1 = (std::clamp(source.x + source.w, 0, w) + kTintTile - 1) / kTintTile;
    const int ty1 = (std::clamp(source.y + source.h, 0, h) + kTintTile - 1) / kTintTile;
    bool tables = false;
    uint32_t scaled[4][256];
    uint32_t staging[kTintTile * kTintTile];
    for (int ty = ty0; ty < ty1; ++ty) {
        for (int tx = tx0; tx < tx1; ++tx) {
            const size_t tile =
                static_cast<size_t>(ty) * static_cast<size_t>(tilesX) + static_cast<size_t>(tx);
            if (entry->tilesMade[tile]) continue;
            entry->tilesMade[tile] = true;
            if (!tables) TintProducts(tint, scaled);
            tables = true;
            const SDL_Rect area{tx * kTintTile, ty * kTintTile, std::min(kTintTile, w - tx * kTintTile),
                                std::min(kTintTile, h - ty * kTintTile)};
            TintTile(texture.pixels_.data(), w, h, area, scaled, staging);
            SDL_UpdateTexture(entry->native, &area, staging, area.w * 4);
        }
    }
    return entry->native;
}

bool RenderDevice::DrawTintedTiles(const Texture& texture, SDL_Color tint, const SDL_Rect& source, int x,
                                   int y) {
    Tinted* entry = SettledTint(texture, tint);
    if (!entry) return false;
    const int w = texture.width_, h = texture.height_;
    const int tilesX = (w + kTintTile - 1) / kTintTile;
    entry->tiles.resize(entry->tilesMade.size(), nullptr);
    bool tables = false;
    uint32_t scaled[4][256];
    uint32_t staging[kTintTile * kTintTile];
    // The rectangle drawn piece by piece, each from the tile it lies in.
    for (int ty = source.y / kTintTile; ty * kTintTile < source.y + source.h; ++ty) {
        for (int tx = source.x / kTintTile; tx * kTintTile < source.x + source.w; ++tx) {
            const size_t tile =
                static_cast<size_t>(ty) * static_cast<size_t>(tilesX) + static_cast<size_t>(tx);
            const SDL_Rect area{tx * kTintTile, ty * kTintTile, std::min(kTintTile, w - tx * kTintTile),
                                std::min(kTintTile, h - ty * kTintTile)};
            SDL_Texture*& copy = entry->tiles[tile];
            if (!copy) {
                copy = SDL_CreateTexture(renderer_, kDeviceFormat, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
                if (!copy) return false;
                SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
                entry->tilesMade[tile] = false;
            }
            if (!entry->tilesMade[tile]) {
                if (!tables) TintProducts(tint, scaled);
                tables = true;
                TintTile(texture.pixels_.data(), w, h, area, scaled, staging);
                SDL_UpdateTexture(copy, nullptr, staging, area.w * 4);
                entry->tilesMade[tile] = true;
            }
            const int x0 = std::max(source.x, area.x), x1 = std::min(source.x + source.w, area.x + area.w);
            const int y0 = std::max(source.y, area.y), y1 = std::min(source.y + source.h, area.y + area.h);
            const SDL_Rect piece{x0 - area.x, y0 - area.y, x1 - x0, y1 - y0};
            const SDL_Rect at{x + x0 - source.x, y + y0 - source.y, x1 - x0, y1 - y0};
            SDL_RenderCopy(renderer_, copy, &piece, &at);
        }
    }
    return true;
}

void RenderDevice::DestroyTinted(const Tinted& entry) {
    if (entry.native) SDL_DestroyTexture(entry.native);
    for (SDL_Texture* tile : entry.tiles)
        if (tile) SDL_DestroyTexture(tile);
}

void RenderDevice::ReleaseTinted(const Texture* texture) {
    std::erase_if(tinted_, [texture](auto& entry) {
        if (texture && entry.first.texture != texture) return false;
        DestroyTinted(entry.second);
        return true;
    });
}

void RenderDevice::ReleaseUploaded() {
    ReleaseTinted(nullptr);
    for (Texture* t : uploaded_) {
        if (t->native_) SDL_DestroyTexture(t->native_);
        t->native_ = nullptr;
        t->device_ = nullptr;
        t->uploadedVersion_ = 0;
    }
    uploaded_.clear();
}

void RenderDevice::Forget(Texture* texture) {
    if (!texture || texture->device_ != this) return;
    ReleaseTinted(texture);
    if (target_ == texture) SetTarget(nullptr);
    if (texture->native_) SDL_DestroyTexture(texture->native_);
    texture->native_ = nullptr;
    texture->device_ = nullptr;
    texture->uploadedVersion_ = 0;
    uploaded_.erase(texture);
}

}  // namespace engine
