#pragma once
// The setting repositories of a session: each repository's committed keys, pending writes and
// lock states, kept in memory by the repository's file (or by its name alone when there is no
// settings directory).
#include <map>
#include <string>
#include <vector>

namespace KOVStandIn {

// One key's values, all of one kind, each kept as its text.
struct SettingValue {
  char kind = 'i';  // 'i' integers, 'r' reals, 't' texts
  std::vector<std::string> items;
};

struct RepositoryContent {
  std::map<std::string, SettingValue> committed;
  std::map<std::string, SettingValue> pending;
  std::map<std::string, int> locks;  // 1 locked, 0 unlocked
};

// The repositories of the current world (control/World.h): a fresh Model reads each one afresh
// from its file.
struct SettingsState {
  std::map<std::string, RepositoryContent> repositories;  // by file path, or "memory:" + name
};
SettingsState& SettingsStateOf();

// The file of the repository in the settings directory, or empty when no directory is set.
std::string RepositoryFile(const std::string& name);
// The content kept in the file; empty when it cannot be read.
RepositoryContent LoadRepository(const std::string& file);
bool SaveRepositoryFile(const RepositoryContent& content, const std::string& file);

}  // namespace KOVStandIn
