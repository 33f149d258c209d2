#pragma once

namespace VantorEngine
{
class Serializer;

// Base of every object that stores itself as JSON: it writes its fields into
// a wrapper and reads them back from one.
class Serializable
{
public:
    virtual void Serialize(Serializer& serializer) = 0;
    virtual void Deserialize(Serializer& serializer) = 0;
    virtual ~Serializable() = default;
};
}
