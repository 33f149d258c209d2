#pragma once

#include <string>

#include "engine/core/Serializable.h"

namespace VantorEngine
{
// An RGBA colour with every component kept in [0, 1]; the four floats lie
// side by side so Data() can hand them to OpenGL as one array. White unless
// given otherwise.
class Color : public Serializable
{
public:
    Color();
    Color(float r, float g, float b);
    Color(float r, float g, float b, float a);

    float GetR() const;
    float GetG() const;
    float GetB() const;
    float GetA() const;

    void SetR(float r);
    void SetG(float g);
    void SetB(float b);
    void SetA(float a);
    void SetAll(float r, float g, float b, float a);

    // Copies R, G, B and A as they are, without clamping.
    void Set(const float* values);

    // The four floats R, G, B, A.
    const float* Data() const;

    // Component-wise, alpha included, clamped; the renderer tints with the
    // product.
    Color operator+(const Color& other) const;
    Color operator-(const Color& other) const;
    Color operator*(const Color& other) const;

    // {"Color": {"R", "G", "B", "A"}}; a missing colour or key reads as 0.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;

    // The same, kept under key of an object of fields: {key: {"Color": ...}}.
    void SerializeUnder(Serializer& fields, const std::string& key);
    void DeserializeUnder(const Serializer& fields, const std::string& key);

private:
    float R;
    float G;
    float B;
    float A;
};
}
