/*
 * Turns a reward's text into something payable and then pays it. Validate rewrites the fields in
 * place: a coin range sets the amount, "glass" becomes a skin id or coins. Claim reads the same
 * fields and pays through UserData, Cosmetics or a nested SurpriseEgg. It draws no amount or skin
 * itself, so Validate has to run first: "coins-50-150-50" still at amount 0 would add 0 coins.
 */
#include "game/economy/Reward.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/SurpriseEgg.h"
#include "game/economy/UserData.h"

namespace brimful {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    // Text without a separator, even empty text, gives one part, so Validate can read parts[0]
    // unchecked. The parts are views into text and must not be used once it changes.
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
    // For "50x" the parse stops before the x and ptr falls short of end, so only a number filling
    // the whole part counts.
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

bool Reward::Validate() {
    switch (type) {
        case Type::Currency: {
            std::vector<std::string_view> parts = Split(data, '-');
            if (parts.size() != 4 || parts[0] != "coins") return true;
            int64_t min = 0, max = 0, step = 0;
            // A range that cannot be drawn from is a fault of the table that wrote it; the reward then pays
            // nothing rather than something made up.
            if (!ParseInt(parts[1], min) || !ParseInt(parts[2], max) || !ParseInt(parts[3], step) ||
                step <= 0 || max < min || max > INT32_MAX || min < INT32_MIN) {
                engine::Log::Error("Reward: cannot read the coin range \"" + data + "\"; it grants nothing");
                amount = 0;
                return false;
            }
            // For "coins-50-150-50" steps is 2, so r is 0, 1 or 2 and the amount 50, 100 or 150.
            // The division rounds down, so 10 to 25 by 10 gives 10 or 20, never more than max. The
            // cap leaves room for the + 1 in an int.
            const int64_t steps = (max - min) / step;
            const int r =
                engine::Random::Range(0, static_cast<int>(std::min<int64_t>(steps, INT32_MAX - 1)) + 1);
            amount = static_cast<int32_t>(min + step * r);
            return true;
        }
        case Type::Cosmetic: {
            std::vector<std::string_view> parts = Split(data, '-');
            if (parts[0] != "glass") return true;
            if (parts.size() == 2 && parts[1] == "rv") {
                data = Cosmetics::GetUnlockableRVGlass();
                return true;
            }
            if (parts.size() == 1) {
                data = Cosmetics::GetUnlockableGlass();
                // The draw returns an owned skin only when every coin-priced skin is owned. The
                // prize then becomes that skin's price, read before data is overwritten: a
                // 1000-coin skin pays 1000.
                if (Cosmetics::HasItem(Cosmetics::Type::Glass, data)) {
                    amount = std::max(0, Cosmetics::GetGlass(data).GetPrice());
                    type = Type::Currency;
                    data = "coins";
                }
                return true;
            }
            if (!Cosmetics::IsGlass(data)) {
                engine::Log::Error("Reward: no glass skin \"" + data + "\"; it grants nothing");
                amount = 0;
                return false;
            }
            return true;
        }
        case Type::Egg:
            return true;
    }
    return true;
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
        case Type::Cosmetic: {
            if (FirstPart(data) != "glass") return;
            // Claim ignores amount for a skin, so an id that Validate refused has to be stopped
            // here again; a "glass-rv" never validated ends here too.
            if (!Cosmetics::IsGlass(data)) {
                engine::Log::Error("Reward: no glass skin \"" + data + "\" to unlock; nothing granted");
                return;
            }
            if (!Cosmetics::HasItem(Cosmetics::Type::Glass, data))
                Cosmetics::UnlockItem(Cosmetics::Type::Glass, data);
            else
                UserData::AddCoins(std::max(0, Cosmetics::GetGlass(data).GetPrice()));
            return;
        }
        case Type::Egg:
            if (std::optional<SurpriseEgg> egg = SurpriseEgg::FromData(data)) egg->ClaimRewards();
            return;
    }
}

}  // namespace brimful
