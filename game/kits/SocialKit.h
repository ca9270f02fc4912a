#pragma once

namespace brimful {

// The local stand-in for the social-network kit: initialisation only, recorded through KitLog.
class SocialKit {
public:
    static void Initialize();
    static bool IsInitialized();
    // Forgets the state (tests).
    static void Reset();
};

}  // namespace brimful
