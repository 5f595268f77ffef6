#pragma once
// Spools of the stand-in and the main application's presence, for the builder.
#include <string>

#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVPlatformExport.h"

namespace KOVStandIn {

// The type of the spools the applications make, in the product tree.
inline constexpr const char* kSpoolTypeName = "SpoolProduct";

// A spool of the mode with the alias (one reference for the caller).
KOV_PLATFORM_API KOVBaseUnknown* MakeSpool(const std::string& alias, int mode);
// The object becomes a member of the spool, which becomes its owner; false when either is no
// stand-in object of that kind.
KOV_PLATFORM_API bool AddSpoolMember(KOVBaseUnknown* spool, KOVBaseUnknown* object);
// Occurrences of the type are spools (KOVITevSpool) whose members are their children, in
// mode 3 until set.
KOV_PLATFORM_API void BindSpoolProduct(const std::string& type);
// Occurrences of the type delete the spools and groups under them (KOVITevGroupFactory).
KOV_PLATFORM_API void BindGroupFactory(const std::string& type);
// The mode of a spool in the product tree; false for an object that is none.
KOV_PLATFORM_API bool SetSpoolProductMode(KOVBaseUnknown* spool, int mode);
// A node group of the occurrences (one reference for the caller).
KOV_PLATFORM_API KOVBaseUnknown* MakeNodeGroup(const KOVListValKOVBaseUnknown_var& occurrences);
// Whether a main application runs, and whether it has a default callback manager.
KOV_PLATFORM_API void SetMainApplication(bool withApplication, bool withManager);

}  // namespace KOVStandIn

namespace KOVStandIn {

// The object's PLM identifier.
KOV_PLATFORM_API void SetPLMID(KOVBaseUnknown* object, const std::string& id);
// Occurrences of the type give their build path, and their part number as alias.
KOV_PLATFORM_API void BindBuildPath(const std::string& type);

}  // namespace KOVStandIn

namespace KOVStandIn {

// The item-management preference (present, active) and the item manager's presence.
KOV_PLATFORM_API void SetItemManagement(bool withPreference, bool active, bool withManager);
// The occurrence's item: that many facets, two-dimensional or not, showing the objects.
KOV_PLATFORM_API void SetItem(KOVBaseUnknown* occurrence, int facets, bool twoDimensional,
                              const KOVListValKOVBaseUnknown_var& shown);

}  // namespace KOVStandIn
