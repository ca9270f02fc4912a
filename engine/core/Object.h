#pragma once

#include <memory>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    Object* object = nullptr;
};

// Base of everything that lives in a scene and may be destroyed (game objects and components). It carries
// the token that handles watch.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() { token_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The token handles hold on to.
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    // Cuts every handle loose; called just before the object is freed.
    void Invalidate() { token_->object = nullptr; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
