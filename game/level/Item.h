#pragma once

#include <string>

#include "engine/core/Component.h"

namespace brimful {

class Stage;

// Base of every level item: a component of the item's object. The object's name is the item's template
// name; the id comes from the level file and may be empty.
class Item : public engine::Component {
public:
    BRIMFUL_COMPONENT(Item)

    // The id read from the level file ("" for none).
    const std::string& Id() const { return id_; }

    // Gives a copy named "Name (1)" its bare template name back: the name is cut before its first space.
    // Item kinds override it and call this first.
    virtual void OnValidate();

private:
    friend class Stage;
    std::string id_;
};

}  // namespace brimful
