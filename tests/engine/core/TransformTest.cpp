/*
 * Checks how local and world placement relate through parents, how reparenting and sibling order
 * behave, and which values the setters refuse. The tests set values on one side and read them back
 * on the other. A refusal has to show twice: the state stays as it was, and the captured log holds
 * an error.
 */
#include <cmath>
#include <functional>

#include "EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public enginetest::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    GameObject* p = GameObject::Create("parent");
    p->transform()->SetLocalPosition({2, 1, 0});
    p->transform()->SetLocalRotation(Quaternion::FromZ(90));
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* c = GameObject::Create("child", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});

    // Local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and then moved by (2, 1) to
    // (2, 3). Moving before turning would give a different point.
    ExpectNear(c->transform()->Position(), {2, 3, 0}, "child world position");
    EXPECT_NEAR(c->transform()->Rotation().ZDegrees(), 90.0f, 1e-3f);
    ExpectNear(c->transform()->LossyScale(), {2, 2, 1}, "lossy scale");
    ExpectNear(p->transform()->InverseTransformPoint({2, 3, 0}), {1, 0, 0}, "inverse point");

    // The setter has to work back through the parent: the world origin is local (-0.5, 1, 0) here.
    c->transform()->SetPosition({0, 0, 0});
    ExpectNear(c->transform()->Position(), {0, 0, 0}, "set world position");
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 5, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 1, 0});

    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->Position(), {1, 1, 0}, "world kept");
    // The parent is at (5, 5) with no turn or scale, so world (1, 1) becomes 1 - 5 = -4 on both
    // axes.
    ExpectNear(b->transform()->LocalPosition(), {-4, -4, 0}, "local recomputed");

    // With false the local numbers stay and the object moves instead; without a parent they are
    // also its world position.
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->Position(), {-4, -4, 0}, "local kept");

    // Parenting under a descendant would make a loop: refused with an error.
    b->transform()->SetParent(a->transform());
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->Parent(), nullptr);
    EXPECT_TRUE(log_.Contains("own descendant"));
}

TEST_F(TransformTest, SiblingOrderAndInactiveParents) {
    GameObject* p = GameObject::Create("p");
    GameObject* x = GameObject::Create("x", p->transform());
    GameObject* y = GameObject::Create("y", p->transform());
    // Moving y to the front pushes x from index 0 to index 1.
    y->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), y->transform());
    EXPECT_EQ(x->transform()->GetSiblingIndex(), 1);
    // Switching off a parent changes only the effective state of the child; the child's own flag
    // is left alone.
    p->SetActive(false);
    EXPECT_FALSE(x->ActiveInHierarchy());
    EXPECT_TRUE(x->ActiveSelf());
}

TEST_F(TransformTest, NonFiniteValuesAreRefused) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* name;
        // A std::function and not a function pointer, because the setters capture nan and inf.
        std::function<void(Transform*)> set;
        const char* error;
    };
    // The bad value sits in a different component from case to case, so a check of x alone would
    // not pass. The messages end with the object's name, so the object made below must be called
    // g.
    const Case cases[] = {
        {"world position",
         [&](Transform* t) {
             t->SetPosition({nan, 0, 0});
         },
         "Ignored a non-finite position for g"},
        {"local position",
         [&](Transform* t) {
             t->SetLocalPosition({0, inf, 0});
         },
         "Ignored a non-finite position for g"},
        {"translation",
         [&](Transform* t) {
             t->Translate({0, 0, -inf});
         },
         "Ignored a non-finite position for g"},
        {"rotation",
         [&](Transform* t) {
             t->SetRotation({0, 0, nan, 1});
         },
         "Ignored a non-finite rotation for g"},
        {"euler angles",
         [&](Transform* t) {
             t->SetEulerAngles({0, 0, inf});
         },
         "Ignored a non-finite rotation for g"},
        {"scale",
         [&](Transform* t) {
             t->SetLocalScale({1, nan, 1});
         },
         "Ignored a non-finite scale for g"},
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("g");
        Transform* t = g->transform();
        // Starts from values other than the defaults, so a setter that reset the transform instead
        // of leaving it alone would be noticed.
        t->SetPosition({1, 2, 0});
        t->SetRotation(Quaternion::FromZ(30));
        // Three cases expect the same message, so a line left over from an earlier one could hide
        // a missing error.
        log_.Clear();
        c.set(t);
        ExpectNear(t->Position(), {1, 2, 0}, c.name);
        EXPECT_NEAR(t->Rotation().ZDegrees(), 30.0f, 1e-3f) << c.name;
        ExpectNear(t->LossyScale(), {1, 1, 1}, c.name);
        EXPECT_TRUE(log_.HasError(c.error)) << c.name;
        DestroyImmediate(g);
    }
}

}  // namespace
