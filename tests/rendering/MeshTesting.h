#pragma once

// Small helpers shared by the mesh and mesh-animation tests.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"
#include "engine/math/Point.h"

namespace Testing
{
// The text of the Exception that call throws by pointer (deleted here), or
// "nothing thrown".
inline std::string TextThrownByPointer(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (VantorEngine::Exception* thrown)
    {
        const std::unique_ptr<VantorEngine::Exception> owned(thrown);
        return owned->GetInfo();
    }
    return "nothing thrown";
}

inline void ExpectPoint(const VantorEngine::Point& expected, const VantorEngine::Point& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.w, actual.w);
}

inline VantorEngine::Serializer DocumentFrom(const std::string& text)
{
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return VantorEngine::Serializer(root);
}
}
