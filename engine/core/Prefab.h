#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Builds the contents of a template copy onto a fresh root object: components, children, settings.
using TemplateBuilder = std::function<void(GameObject& root)>;

// A template that can be instantiated any number of times: a name and a builder. Empty when it refers to
// nothing (a failed lookup).
class Prefab {
public:
    Prefab() = default;
    Prefab(std::string name, TemplateBuilder builder)
        : name_(std::move(name)), builder_(std::make_shared<TemplateBuilder>(std::move(builder))) {}

    explicit operator bool() const { return builder_ && *builder_; }
    // The name copies get (the last part of the resource path).
    const std::string& Name() const { return name_; }
    const TemplateBuilder& Builder() const { return *builder_; }
    bool operator==(const Prefab& o) const { return builder_ == o.builder_; }

private:
    std::string name_;
    std::shared_ptr<TemplateBuilder> builder_;
};

}  // namespace engine
