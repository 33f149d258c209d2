#pragma once

#include <string>

#include "engine/core/Component.h"

namespace VantorEngine::Components
{
// Starts a music or ambience event on its entity's first frame, at the
// event's own level, and stops it when the entity goes away.
class BackgroundMusic : public Component
{
public:
    // Prints the music name (an empty line when the factory makes it, since
    // the stored name is read afterwards).
    BackgroundMusic(Entity& owner, const std::string& musicName);
    ~BackgroundMusic() override;

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    std::string MusicName;
    // Not stored: a component read back starts its music again.
    bool Start = true;
};
}
