#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

bool EndsWithSvg(std::string_view path) {
    if (path.size() < 4) return false;
    std::string ext(path.substr(path.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

}  // namespace

bool Texture::IsVectorFile(const std::string& path) {
    return EndsWithSvg(path);
}

Texture::Texture(int width, int height, bool renderTarget)
    : width_(std::max(1, width)), height_(std::max(1, height)), renderTarget_(renderTarget) {
    if (!renderTarget_) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{});
}

Texture::~Texture() {
    if (device_) device_->Forget(this);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill) {
    auto t = std::make_shared<Texture>(width, height, false);
    t->Fill(fill);
    return t;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height) {
    return std::make_shared<Texture>(width, height, true);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        Log::Error("Texture could not be loaded: " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (IsVectorFile(path)) {
        // SVG is rasterised at the asked size, so a picture is never scaled up from a small raster.
        surface = IMG_LoadSizedSVG_RW(rw, std::max(0, width), std::max(0, height));
        SDL_RWclose(rw);
    } else {
        surface = IMG_Load_RW(rw, 1);
    }
    if (!surface) {
        Log::Error("Texture could not be loaded: " + path + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    auto t = FromSurface(surface);
    SDL_FreeSurface(surface);
    if (!t) {
        Log::Error("Texture could not be loaded: " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    t->SetName(path);
    return t;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto t = std::make_shared<Texture>(rgba->w, rgba->h, false);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // SDL stores the top row first; the texture keeps the bottom row first.
    for (int y = 0; y < t->height_; ++y) {
        const uint8_t* row = src + static_cast<size_t>(t->height_ - 1 - y) * static_cast<size_t>(rgba->pitch);
        std::memcpy(&t->pixels_[static_cast<size_t>(y) * static_cast<size_t>(t->width_)], row,
                    static_cast<size_t>(t->width_) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

void Texture::SetFilter(FilterMode mode) {
    if (filter_ == mode) return;
    filter_ = mode;
    filterDirty_ = true;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (renderTarget_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return pixels_[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_)];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (renderTarget_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_)] = c;
}

void Texture::Fill(Color32 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    Apply();
}

void Texture::ApplyRows(int first, int count) {
    ++version_;
    const int begin = std::clamp(first, 0, height_);
    const int end = std::clamp(first + count, begin, height_);
    if (begin >= end) return;
    if (changedBegin_ >= changedEnd_) {
        changedBegin_ = begin;
        changedEnd_ = end;
    } else {
        changedBegin_ = std::min(changedBegin_, begin);
        changedEnd_ = std::max(changedEnd_, end);
    }
}

void Texture::ApplyRect(int x, int y, int width, int height) {
    const int x0 = std::clamp(x, 0, width_), x1 = std::clamp(x + width, x0, width_);
    const int y0 = std::clamp(y, 0, height_), y1 = std::clamp(y + height, y0, height_);
    if (x0 >= x1 || y0 >= y1) return;
    Uint32 format = 0;
    const bool current =
        native_ && !renderTarget_ && uploadedVersion_ == version_ && changedBegin_ >= changedEnd_;
    if (!current || SDL_QueryTexture(native_, &format, nullptr, nullptr, nullptr) != 0) {
        ApplyRows(y0, y1 - y0);
        return;
    }
    const int w = x1 - x0, h = y1 - y0;
    // One staging area for every texture: the rectangles are small and copied one at a time.
    static thread_local std::vector<uint32_t> staging;
    staging.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    uint32_t allBits = 0xffffffffu;
    // RGBA32 words on a little-endian machine are ABGR8888: ARGB8888 is the same with red and blue
    // swapped, done here in a loop the compiler vectorises (SDL's conversion is called per row).
    const bool swap = format == SDL_PIXELFORMAT_ARGB8888 && SDL_BYTEORDER == SDL_LIL_ENDIAN;
    for (int r = 0; r < h; ++r) {
        // The device wants the top row first.
        const Color32* src = &pixels_[static_cast<size_t>(y1 - 1 - r) * static_cast<size_t>(width_) + x0];
        uint32_t* dst = &staging[static_cast<size_t>(r) * static_cast<size_t>(w)];
        if (swap) {
            for (int i = 0; i < w; ++i) {
                uint32_t v;
                std::memcpy(&v, &src[i], 4);
                allBits &= v;
                dst[i] = (v & 0xff00ff00u) | (v & 0xffu) << 16 | (v >> 16 & 0xffu);
            }
        } else {
            SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGBA32, src, w * 4, format, dst, w * 4);
            for (int i = 0; i < w; ++i)
                allBits &= src[i].a == 255 ? 0xffffffffu : 0u;
        }
    }
    // Every alpha byte had all its bits set (alpha is the top byte of an RGBA32 word here, and the
    // fallback path folds alpha into all bits).
    const bool opaque = swap ? (allBits >> 24) == 0xffu : allBits != 0;
    const SDL_Rect area{x0, height_ - y1, w, h};
    if (SDL_UpdateTexture(native_, &area, staging.data(), w * 4) != 0) {
        ApplyRows(y0, y1 - y0);
        return;
    }
    // The copy is current again; the new version still tells caches of the pixels that they changed.
    ++version_;
    uploadedVersion_ = version_;
    // A rectangle written on its own can only keep a picture opaque.
    opaque_ = opaque_ && opaque;
}

SDL_Surface* Texture::ToSurface() const {
    if (renderTarget_) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    auto* dst = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(dst + static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(s->pitch),
                    &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)],
                    static_cast<size_t>(width_) * 4);
    }
    SDL_UnlockSurface(s);
    return s;
}

bool Texture::SavePng(const std::string& path) const {
    SDL_Surface* s = ToSurface();
    if (!s) {
        Log::Error("Picture could not be written: " + path + " (no pixels in memory)");
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Picture could not be written: " + path + " (" + IMG_GetError() + ")");
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
