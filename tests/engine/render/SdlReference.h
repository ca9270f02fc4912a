#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace engine::test {

// Random ARGB8888 pixels (top row first) with clear, opaque and part-covered texels, as pictures have
// them.
inline std::vector<uint32_t> PicturePixels(std::mt19937& rng, int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (uint32_t& p : px) {
        const uint32_t r = rng();
        const uint32_t a = (r >> 24) % 4 == 0 ? 0 : (r >> 24) % 4 == 1 ? 255 : r >> 24;
        p = a << 24 | (r & 0xFFFFFF);
    }
    return px;
}

// Random 32-bit pixels, every bit drawn.
inline std::vector<uint32_t> Noise(std::mt19937& rng, int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (uint32_t& p : px)
        p = rng();
    return px;
}

// SDL's own software renderer drawing over a copy of a background, the reference our drawing is
// compared with pixel for pixel.
class SdlCanvas {
public:
    SdlCanvas(const std::vector<uint32_t>& background, int w, int h) : w_(w), background_(background) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        std::memcpy(surface_->pixels, background.data(), background.size() * 4);
    }
    ~SdlCanvas() {
        for (SDL_Texture* t : textures_)
            SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // The renderer, to draw with.
    SDL_Renderer* Renderer() const { return renderer_; }

    // A texture of ARGB8888 texels (top row first), freed with the canvas.
    SDL_Texture* Texture(const std::vector<uint32_t>& texels, int w, int h, SDL_BlendMode blend) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, texels.data(), w * 4);
        SDL_SetTextureBlendMode(t, blend);
        textures_.push_back(t);
        return t;
    }

    // The pixel at (x, y), rows from the top, once what was drawn is flushed.
    uint32_t At(int x, int y) {
        SDL_RenderFlush(renderer_);
        return static_cast<const uint32_t*>(surface_->pixels)[static_cast<size_t>(y) * w_ + x];
    }

    // Pixels that differ between SDL's drawing and ours (same layout), and pixels SDL changed, to know
    // that a case drew at all.
    struct Difference {
        int differing = 0;
        int drawn = 0;
    };
    Difference Compare(const std::vector<uint32_t>& mine) {
        SDL_RenderFlush(renderer_);
        const auto* sdl = static_cast<const uint32_t*>(surface_->pixels);
        Difference out;
        for (size_t i = 0; i < background_.size(); ++i) {
            out.differing += sdl[i] != mine[i];
            out.drawn += sdl[i] != background_[i];
        }
        return out;
    }

private:
    int w_;
    std::vector<uint32_t> background_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};

}  // namespace engine::test
