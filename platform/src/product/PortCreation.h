#pragma once
// How ports are made in the stand-in: the port list, physical reference and publications of a
// part, the axis-system factory of its feature container, and the publication and
// technological views of ports. They are extensions, bound to the types that have them.
#include <string>

namespace KOVStandIn {

// Occurrences (and references) of parts of the type answer KOVITevPorts, KOVITevPhysReference
// and PLMIPublications from now on. Calling it again changes nothing.
void EnablePartPorts(const std::string& type);

}  // namespace KOVStandIn
