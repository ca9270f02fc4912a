/*
 * Hashes the state of the running game into four separate values, so a mismatch between two runs
 * also shows which part diverged. Take walks the objects once and feeds the components it finds
 * into the hash of their part. The hash depends on order, so the order of visits and of the fields
 * fed in is part of the result: changing either changes the digests.
 */
#include "game/app/WorldDigest.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/drawing/DrawController.h"
#include "game/water/Glass.h"
#include "game/water/WaterDrop.h"

namespace brimful {
namespace {

// FNV-1a, 64 bits.
class Fnv {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            // FNV-1a mixes the byte in before multiplying; the other order is plain FNV-1 and
            // gives different values.
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    // The float's bits; -0 and 0 are told apart, as a replay should.
    void Float(float v) { U32(std::bit_cast<uint32_t>(v)); }
    // Bytes go in as they lie in memory, so digests match only between machines of the same byte
    // order.
    void U32(uint32_t v) { Bytes(&v, sizeof v); }
    void U64(uint64_t v) { Bytes(&v, sizeof v); }
    void Text(std::string_view s) {
        // The length goes first to keep neighbouring texts apart: "ab", "c" and "a", "bc" would
        // otherwise feed the same bytes.
        U64(s.size());
        Bytes(s.data(), s.size());
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

WorldDigest WorldDigest::Take() {
    WorldDigest d;
    engine::Engine* engine = engine::Engine::TryCurrent();
    // Without an engine the parts stay 0, unlike those of an empty world, which hold the hash's
    // start value.
    if (!engine) return d;
    Fnv bodies, drops, glasses, ink;
    // Drops and glasses are visited in object order too: their own lists are kept in no set order.
    engine->ForEachObject([&](engine::GameObject* go) {
        if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) {
            const engine::Vector2 p = rb->Position(), v = rb->Velocity();
            bodies.Float(p.x);
            bodies.Float(p.y);
            bodies.Float(rb->Rotation());
            bodies.Float(v.x);
            bodies.Float(v.y);
            bodies.Float(rb->AngularVelocity());
        }
        if (auto* drop = go->GetComponent<WaterDrop>(); drop && drop->IsActiveAndEnabled()) {
            const engine::Color c = drop->GetColor();
            drops.U32(static_cast<uint32_t>(drop->ColorIndex()));
            drops.Text(drop->ColorName());
            drops.Float(c.r);
            drops.Float(c.g);
            drops.Float(c.b);
            drops.Float(c.a);
        }
        if (auto* glass = go->GetComponent<Glass>(); glass && glass->IsActiveAndEnabled()) {
            glasses.Text(glass->Id());
            glasses.Text(glass->data.colorDataName);
            glasses.Float(glass->Volume());
            glasses.U32(glass->IsSmiling() ? 1u : 0u);
        }
        if (auto* draw = go->GetComponent<DrawController>()) {
            ink.Float(draw->InkUsed());
            ink.U64(draw->Lines().size());
        }
    });
    d.bodies = bodies.Value();
    d.drops = drops.Value();
    d.glasses = glasses.Value();
    d.ink = ink.Value();
    return d;
}

uint64_t WorldDigest::Combined() const {
    Fnv all;
    all.U64(bodies);
    all.U64(drops);
    all.U64(glasses);
    all.U64(ink);
    return all.Value();
}

std::string WorldDigest::Hex(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the last digit back: 0x2f puts 'f' at index 15 and '2' at index 14, and the rest
    // stay '0'.
    for (int i = 15; i >= 0; --i, value >>= 4)
        s[static_cast<size_t>(i)] = kDigits[value & 0xf];
    return s;
}

bool WorldDigest::FromHex(const std::string& text, uint64_t& value) {
    if (text.size() != 16) return false;
    // Checked beforehand because from_chars accepts capitals and stops quietly at the first bad
    // character. Refused text leaves value untouched.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return true;
}

}  // namespace brimful
