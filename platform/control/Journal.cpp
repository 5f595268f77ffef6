/*
 * Keeps the current world's calls with their arguments, in the order recorded, up to a fixed
 * limit.
 */
#include "control/Journal.h"

#include "control/World.h"

namespace KOVStandIn {
namespace {
struct JournalEntries {
  std::vector<JournalEntry> entries;
};

std::vector<JournalEntry>& Entries() {
  return CurrentWorld().Get<JournalEntries>().entries;
}
}  // namespace

// Long runs (benchmarks) would otherwise grow the journal without end.
constexpr std::size_t kJournalLimit = 100000;

void Record(std::string call, std::vector<std::string> arguments) {
  std::vector<JournalEntry>& entries = Entries();
  // The first 100000 entries stay and later ones are dropped, so absence proves nothing once
  // JournalFull() is true.
  if (entries.size() >= kJournalLimit)
    return;
  entries.push_back({std::move(call), std::move(arguments)});
}

bool JournalFull() {
  return Entries().size() >= kJournalLimit;
}

// Refers to the live list: a later Record can invalidate references to its entries.
const std::vector<JournalEntry>& Journal() {
  return Entries();
}

std::vector<JournalEntry> JournalOf(const std::string& call) {
  std::vector<JournalEntry> found;
  for (const auto& entry : Entries())
    if (entry.call == call)
      found.push_back(entry);
  return found;
}

void ClearJournal() {
  // Makes room, so a full journal records again.
  Entries().clear();
}

}  // namespace KOVStandIn
