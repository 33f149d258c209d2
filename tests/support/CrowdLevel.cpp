/*
 * Assembles the level's JSON in memory, one entity per pass.
 */
#include "tests/support/CrowdLevel.h"

namespace Testing
{
std::string CrowdLevel()
{
    std::string crowd = R"({"State": {"Name": "Crowd", "Entities": [)";
    // The comma precedes each stone except the first, since JSON allows none after the last.
    for (int id = 1; id <= 20000; ++id)
        crowd += (id > 1 ? "," : "") + std::string(R"({"Entity": {"ID": )") + std::to_string(id) +
                 R"(, "Name": "Stone", "Components": [{"Type": 1, "Transform": {"Position": {"X": 3, "Y": 1}}},
                 {"Type": 8, "Collision": {"Width": 1, "Height": 1}},
                 {"Type": 67108864, "Occluder": {"BlocksLight": true}}]}})";
    return crowd + "]}}";
}
}
