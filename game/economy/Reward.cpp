#include "game/economy/Reward.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/economy/SurpriseEgg.h"
#include "game/economy/UserData.h"

namespace brimful {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string_view FirstPart(std::string_view text) {
    return text.substr(0, text.find('-'));
}

bool ParseInt(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

void Reward::Validate() {
    switch (type) {
        case Type::Currency: {
            std::vector<std::string_view> parts = Split(data, '-');
            if (parts.size() != 4 || parts[0] != "coins") return;
            int64_t min = 0, max = 0, step = 0;
            // A range that cannot be drawn from is a fault of the table that wrote it; the reward then keeps
            // its amount rather than paying something made up.
            if (!ParseInt(parts[1], min) || !ParseInt(parts[2], max) || !ParseInt(parts[3], step) ||
                step <= 0 || max < min) {
                engine::Log::Error("Reward: cannot read the coin range \"" + data + "\"");
                return;
            }
            int64_t steps = (max - min) / step;
            int r = engine::Random::Range(0, static_cast<int>(steps) + 1);
            amount = static_cast<int32_t>(min + step * r);
            return;
        }
        case Type::Cosmetic:
            // "glass" (any glass the player can unlock, or its price when all are owned) and "glass-rv" (a
            // glass otherwise unlocked by video) become a concrete glass skin id once the cosmetics catalogue
            // exists; until then the description stays as it is.
            return;
        case Type::Egg:
            return;
    }
}

void Reward::Claim() const {
    switch (type) {
        case Type::Currency: {
            std::string_view kind = FirstPart(data);
            if (kind == "coins")
                UserData::AddCoins(amount);
            else if (kind == "hints")
                UserData::AddHints(amount);
            return;
        }
        case Type::Cosmetic:
            // Unlocking the glass skin, or paying its price when it is owned already, belongs to the
            // cosmetics catalogue; until it exists a cosmetic reward gives nothing.
            return;
        case Type::Egg:
            if (std::optional<SurpriseEgg> egg = SurpriseEgg::FromData(data)) egg->ClaimRewards();
            return;
    }
}

}  // namespace brimful
