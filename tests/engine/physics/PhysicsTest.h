#pragma once

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

using namespace engine;

// Notes every collision and trigger callback its object receives.
class Recorder : public Component {
public:
    BRIMFUL_COMPONENT(Recorder)
    struct Event {
        std::string kind;  // "collision enter", "collision exit", "trigger enter", "trigger exit"
        Collider2D* other = nullptr;
        Collision2D collision;
    };
    std::vector<Event> events;

    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back({"collision enter", c.collider, c});
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        events.push_back({"collision exit", c.collider, c});
    }
    void OnTriggerEnter2D(Collider2D* other) override { events.push_back({"trigger enter", other, {}}); }
    void OnTriggerExit2D(Collider2D* other) override { events.push_back({"trigger exit", other, {}}); }
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
};

// A fresh engine with helpers that make bodies and colliders in one line.
class PhysicsTest : public enginetest::EngineTest {
protected:
    PhysicsWorld& World() { return PhysicsWorld::Get(); }

    // A name with a number after it, for objects made in a loop. It appends rather than writing
    // "literal" + std::to_string(i), which GCC 12 misreads at -O3 as an overlapping copy.
    static std::string Numbered(std::string name, int i) {
        name += std::to_string(i);
        return name;
    }

    GameObject* Object(const std::string& name, Vector2 at, int layer = 0, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->SetLayer(layer);
        return go;
    }
    Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    // A dynamic ball.
    CircleCollider2D* Ball(const std::string& name, Vector2 at, float radius = 0.5f, int layer = 0) {
        GameObject* go = Object(name, at, layer);
        Body(go);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        return c;
    }
    // A collider without a body: static.
    BoxCollider2D* Wall(const std::string& name, Vector2 at, Vector2 size, int layer = 0) {
        GameObject* go = Object(name, at, layer);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        return c;
    }
    float Y(Collider2D* c) { return c->transform()->Position().y; }
    float X(Collider2D* c) { return c->transform()->Position().x; }
};

}  // namespace physicstest
