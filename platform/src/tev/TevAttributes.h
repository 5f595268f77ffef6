#pragma once
// Technological attributes of the stand-in. An object's attributes live on one feature, its
// holder: a part or route occurrence keeps them on its reference's part feature, a port on
// its geometry, a feature on itself. Text attributes are "String" attributes and real ones
// "LENGTH" attributes (metres). The port descriptors read the same text attributes, so both
// views of a port agree.
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVMathPoint.h"
#include "KOVUnicodeString.h"
#include "specs/Feature.h"

namespace KOVStandIn {

// The feature holding the object's attributes, or null.
Feature* AttributeHolder(KOVBaseUnknown* object);

// Occurrences of the type answer the attribute interfaces (KOVITevAttribute,
// KOVITevExtAttribute, KOVIVrqObject).
void BindTevInterfaces(const char* type);
// Objects of the type answer KOVIVrqObject: their attributes as knowledge parameters.
void BindKnowledgeInterface(const char* type);
// Occurrences of the type are supports: they answer KOVISptSupportDefinitionOcc and
// KOVITevPLMAttrAccess.
void BindSupportInterfaces(const char* type);
// Occurrences of the type are PLM entities (KOVITevPLMEntity); each is flagged as the integer
// attribute kPLMEntityFlagAttribute of its reference's part says (unset: not flagged).
void BindPLMEntityInterface(const char* type);
inline constexpr const char* kPLMEntityFlagAttribute = "TevPLMEntityFlag";

// The integer attribute of a port's geometry that makes it an attachment port.
inline constexpr const char* kAttachmentPortAttribute = "TevAttachmentPort";

// The application dictionaries: names and parameter type names ("STRING", "LENGTH").
struct AppAttribute {
  const char* name;
  const char* type;
};
const std::vector<AppAttribute>& ApplicationAttributes(const KOVUnicodeString& application);

// The site reference system of the converter: its origin (millimetres) and how many axis
// texts it gives.
void SetSiteSystem(const KOVMathPoint& origin, int axes);
void GetSiteSystem(KOVMathPoint& origin, int& axes);

}  // namespace KOVStandIn
