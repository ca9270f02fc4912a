/*
 * Pins the JSON form of a Metadata::Hint in both directions, comparing the exact text written for
 * it and reading text back, including text with a field missing and one of the wrong kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/guide/Metadata.h"

using brimful::Metadata;

namespace {

TEST(MetadataHintTest, StoredFieldsInOrderAndReadBack) {
    Metadata::Hint h;
    h.position = {2, 1, 0};
    h.rotation = 270;
    h.points = {{0, 0}, {1.5f, -0.5f}};
    const std::string text = engine::Json::ToText(h);
    EXPECT_EQ(text, R"({"position":{"x":2.0,"y":1.0,"z":0.0},"rotation":270.0,"points":[{"x":0.0,"y":0.0},)"
                    R"({"x":1.5,"y":-0.5}]})");

    Metadata::Hint back;
    ASSERT_TRUE(engine::Json::FromText(text, back, "Metadata.Hint"));
    EXPECT_EQ(back.position, h.position);
    EXPECT_FLOAT_EQ(back.rotation, 270.0f);
    EXPECT_EQ(back.points, h.points);
}

TEST(MetadataHintTest, MissingFieldsKeepDefaultsAndBadShapesAreLogged) {
    engine::Log::Capture log;
    Metadata::Hint h;
    ASSERT_TRUE(engine::Json::FromText(R"({"rotation":"north","points":[]})", h, "Metadata.Hint"));
    EXPECT_FLOAT_EQ(h.rotation, 0.0f);
    EXPECT_TRUE(h.points.empty());
    // The one error is for the string given as rotation; the absent position and the empty points
    // array add none.
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1);
}

}  // namespace
