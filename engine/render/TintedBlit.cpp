#include "engine/render/TintedBlit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 for x up to 255 × 255, exactly.
inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// One pixel as SDL blends it: the tint multiplied in (alpha included), then the colour weighted by the
// alpha, then the picture below by 255 - alpha, each step divided down to a byte. At full alpha the
// picture below weighs 0 and at none the colour does, which gives SDL's copy and skip as well.
inline uint32_t BlendPixel(uint32_t p, uint32_t d, SDL_Color tint) {
    const uint32_t sa = Div255((p >> 24) * tint.a);
    const uint32_t sr = Div255(Div255(((p >> 16) & 0xFF) * tint.r) * sa);
    const uint32_t sg = Div255(Div255(((p >> 8) & 0xFF) * tint.g) * sa);
    const uint32_t sb = Div255(Div255((p & 0xFF) * tint.b) * sa);
    const uint32_t keep = 255 - sa;
    return (sa + Div255(keep * (d >> 24))) << 24 | (sr + Div255(keep * ((d >> 16) & 0xFF))) << 16 |
           (sg + Div255(keep * ((d >> 8) & 0xFF))) << 8 | (sb + Div255(keep * (d & 0xFF)));
}

// One pixel of an untinted copy as SDL blends it (its blitter for pictures with their own alpha): each
// channel of the picture weighted by the alpha and of the picture below by 255 - alpha, each divided by
// 256; the alpha channel is weighted by 255. Clear pixels leave the picture below and opaque ones
// replace it.
inline uint32_t PlainPixel(uint32_t p, uint32_t d) {
    const uint32_t a = p >> 24;
    if (a == 0) return d;
    if (a == 255) return p;
    const uint32_t keep = 255 - a;
    return ((255 * a >> 8) + ((d >> 24) * keep >> 8)) << 24 |
           ((((p >> 16) & 0xFF) * a >> 8) + (((d >> 16) & 0xFF) * keep >> 8)) << 16 |
           ((((p >> 8) & 0xFF) * a >> 8) + (((d >> 8) & 0xFF) * keep >> 8)) << 8 |
           (((p & 0xFF) * a >> 8) + ((d & 0xFF) * keep >> 8));
}

#if defined(__SSE2__)
// The same division on eight 16-bit numbers.
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16 bits a channel (B G R A B G R A) blended over two of the picture.
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLanes) {
    s = Div255x8(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The colours weighted by the alpha; the alpha stays as it is.
    const __m128i c = _mm_or_si128(_mm_andnot_si128(alphaLanes, Div255x8(_mm_mullo_epi16(s, a))),
                                   _mm_and_si128(alphaLanes, s));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(c, Div255x8(_mm_mullo_epi16(d, keep)));
}

// Two pixels of an untinted copy, widened, as PlainPixel blends them.
inline __m128i PlainTwo(__m128i s, __m128i d, __m128i alphaLanes) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, full));
    const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, weight), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
    const __m128i clear = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    const __m128i opaque = _mm_cmpeq_epi16(a, full);
    __m128i out = _mm_or_si128(_mm_andnot_si128(opaque, mixed), _mm_and_si128(opaque, s));
    return _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
}
#endif

// A row of n pixels blended over the picture's row.
void BlendRow(const uint32_t* in, uint32_t* out, int n, SDL_Color tint) {
    int i = 0;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tints = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    for (; plain && i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo = PlainTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alphaLanes);
        const __m128i hi = PlainTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    for (; !plain && i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo =
            BlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tints, alphaLanes);
        const __m128i hi =
            BlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tints, alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        out[i] = plain ? PlainPixel(in[i], out[i]) : BlendPixel(in[i], out[i], tint);
}

}  // namespace

bool TintedBlit::Draw(const Target& target, const Source& source, const SDL_Rect& from, const SDL_Rect& to,
                      SDL_Color tint) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return false;
    const uint32_t* rows = nullptr;
    int pitch = 0;
    int offsetX = 0, offsetY = 0;
    if (from.w == to.w && from.h == to.h) {
        rows = source.pixels;
        pitch = source.pitch;
        offsetX = from.x;
        offsetY = from.y;
    } else {
        // SDL stretches the whole source rectangle into a picture of the destination's size first.
        stretched_.resize(static_cast<size_t>(to.w) * static_cast<size_t>(to.h));
        SDL_Surface* in =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(source.pixels), source.width,
                                               source.height, 32, source.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(stretched_.data(), to.w, to.h, 32, to.w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
        const bool ok = in && out && SDL_SoftStretchLinear(in, &from, out, nullptr) == 0;
        SDL_FreeSurface(in);
        SDL_FreeSurface(out);
        if (!ok) return false;
        rows = stretched_.data();
        pitch = to.w;
    }
    // Only what lands inside the clip.
    const SDL_Rect& clip = target.clip;
    const int x0 = std::max(to.x, clip.x), x1 = std::min(to.x + to.w, clip.x + clip.w);
    const int y0 = std::max(to.y, clip.y), y1 = std::min(to.y + to.h, clip.y + clip.h);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* in = rows + static_cast<size_t>(y - to.y + offsetY) * static_cast<size_t>(pitch) +
                             (x0 - to.x + offsetX);
        uint32_t* o = target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch) + x0;
        BlendRow(in, o, x1 - x0, tint);
    }
    return true;
}

}  // namespace engine
