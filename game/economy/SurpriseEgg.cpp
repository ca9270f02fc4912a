/*
 * Carries an egg from its stored text to its payout. FromData parses the text and validates the
 * rewards before handing the egg back, while ClaimRewards pays them as they stand, so an egg built
 * any other way needs ValidateRewards first.
 */
#include "game/economy/SurpriseEgg.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"

namespace brimful {

void SurpriseEgg::ValidateRewards() {
    ValidateRewards(Global::ApproximateCurrentLevel());
}

void SurpriseEgg::ValidateRewards(int64_t /*level*/) {
    // Copies, so that an egg built from a shared table never writes into that table.
    std::vector<Reward> validated = rewards;
    for (Reward& r : validated)
        r.Validate();
    rewards = std::move(validated);
}

void SurpriseEgg::ClaimRewards() const {
    // Only a count of 0 or less is raised, to 1, so later normal eggs leave it alone. SurpriseEggs
    // reads this count to decide whether the fixed first set is due.
    if (type == Type::Normal && SecurePrefs::GetInt(Global::UserClaimNormalEggCount) <= 0)
        SecurePrefs::SetInt(Global::UserClaimNormalEggCount, 1);
    for (const Reward& r : rewards)
        r.Claim();
}

std::string SurpriseEgg::ToData() const {
    return engine::Json::ToText(*this);
}

std::optional<SurpriseEgg> SurpriseEgg::FromData(std::string_view data) {
    engine::JsonValue j;
    std::string why;
    if (!engine::Json::TryParse(data, j, &why) || !j.is_object()) {
        engine::Log::Error("SurpriseEgg: not an egg: " + std::string(data) +
                           (why.empty() ? "" : " (" + why + ")"));
        return std::nullopt;
    }
    SurpriseEgg egg;
    if (!engine::Json::FromJson(j, egg, "SurpriseEgg")) return std::nullopt;
    egg.ValidateRewards();
    return egg;
}

}  // namespace brimful
