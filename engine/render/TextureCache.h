#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Texture;

// Textures loaded from files, kept by path and asked size, so that every user of a picture shares one
// texture and the file is read once. A file that cannot be loaded is remembered too: its error line is
// written once and later asks give nullptr at once.
class TextureCache {
public:
    // The texture of a file at a size (0 × 0: the picture's own size; see Texture::Load). Sizes matter
    // only for SVG files: a raster picture has one entry at its own size.
    static std::shared_ptr<Texture> Get(const std::string& path, int width = 0, int height = 0);
    // Whether the cache holds an entry (loaded or failed) for the key.
    static bool Contains(const std::string& path, int width = 0, int height = 0);
    // Forgets every entry (textures in use stay alive with their users).
    static void Clear();
    static int Size();
    // Asks answered from the cache, and asks that read a file.
    static uint64_t Hits();
    static uint64_t Misses();
};

}  // namespace engine
