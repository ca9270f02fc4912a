/*
 * Keeps one shared texture for each pair of path and effective size in a single table for the
 * whole program. Get looks the key up and calls Texture::Load only on a miss, storing whatever
 * comes back, null included. The hit and miss counters live beside the table and are reset with
 * it.
 */
#include "engine/render/TextureCache.h"

#include <map>
#include <tuple>

#include "engine/render/Texture.h"

namespace engine {

namespace {

using Key = std::tuple<std::string, int, int>;

struct CacheState {
    std::map<Key, std::shared_ptr<Texture>> entries;
    uint64_t hits = 0;
    uint64_t misses = 0;
};

CacheState& State() {
    static CacheState state;
    return state;
}

}  // namespace

std::shared_ptr<Texture> TextureCache::Get(const std::string& path, int width, int height) {
    auto& s = State();
    // A raster picture has one size whatever is asked, so all asks share its one entry.
    const bool vector = Texture::IsVectorFile(path);
    // Sizes are normalised before the lookup: a PNG asked at 64 × 64 is filed under 0 × 0, and an
    // SVG asked at 64 × -1 under 64 × 0. Contains must build its key the same way.
    Key key{path, vector && width > 0 ? width : 0, vector && height > 0 ? height : 0};
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        ++s.hits;
        return it->second;
    }
    ++s.misses;
    auto texture = Texture::Load(path, std::get<1>(key), std::get<2>(key));
    // The key is moved away here, so the load above has to read its sizes first.
    s.entries.emplace(std::move(key), texture);
    return texture;
}

bool TextureCache::Contains(const std::string& path, int width, int height) {
    const bool vector = Texture::IsVectorFile(path);
    return State().entries.count(
               Key{path, vector && width > 0 ? width : 0, vector && height > 0 ? height : 0}) > 0;
}

void TextureCache::Clear() {
    auto& s = State();
    s.entries.clear();
    s.hits = 0;
    s.misses = 0;
}

int TextureCache::Size() {
    return static_cast<int>(State().entries.size());
}
uint64_t TextureCache::Hits() {
    return State().hits;
}
uint64_t TextureCache::Misses() {
    return State().misses;
}

}  // namespace engine
