#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace brimful {

// One entry of the cosmetics catalogue: its id and its price. Held by reference; the catalogue owns its
// entries for the whole run.
class CosmeticItem {
public:
    CosmeticItem(std::string id, int32_t price) : id_(std::move(id)), price_(price) {}
    virtual ~CosmeticItem() = default;

    // The catalogue id, unique.
    const std::string& Id() const { return id_; }
    // Coins: 0 given at start, -1 unlocked by a rewarded video, positive bought for that many coins.
    virtual int32_t GetPrice() const { return price_; }
    // Whether the entry is shown (in the base: always).
    virtual bool IsVisible() const { return true; }

private:
    std::string id_;
    int32_t price_;
};

}  // namespace brimful
