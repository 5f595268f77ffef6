#pragma once
// The journal of platform calls whose making is itself the outcome a test checks (an error
// raised with its parameters, an unexpected failure dumped, an environment lookup, a trace
// written). Each entry is the call's qualified name and its arguments as text. The journal is
// the current world's (control/World.h): a fresh Model starts with an empty one.
#include <string>
#include <vector>

#include "KOVPlatformExport.h"

namespace KOVStandIn {

struct JournalEntry {
  std::string call;
  std::vector<std::string> arguments;
};

KOV_PLATFORM_API void Record(std::string call, std::vector<std::string> arguments = {});
// Whether the journal takes no more entries: a frequent call checks it before it builds the
// text of an entry that would be dropped.
KOV_PLATFORM_API bool JournalFull();
KOV_PLATFORM_API const std::vector<JournalEntry>& Journal();
// The entries of one call, in order.
KOV_PLATFORM_API std::vector<JournalEntry> JournalOf(const std::string& call);
KOV_PLATFORM_API void ClearJournal();

}  // namespace KOVStandIn
