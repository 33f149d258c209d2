#pragma once

// Small helpers shared by the mesh and mesh-animation tests.

#include <functional>
#include <memory>
#include <string>

#include <json/json.h>

#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"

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

inline VantorEngine::Serializer DocumentFrom(const std::string& text)
{
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return VantorEngine::Serializer(root);
}
}
