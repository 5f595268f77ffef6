/*
 * Keeps the repositories of the current world and turns their contents into tab-separated text and
 * back. RepositoryFile names the file, SaveRepositoryFile writes committed keys and locks through
 * Escape, and LoadRepository rebuilds them through Fields, which undoes that escaping. Pending
 * writes never reach the file.
 */
#include "settings/SettingsState.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "control/World.h"

namespace KOVStandIn {

SettingsState& SettingsStateOf() {
  return CurrentWorld().Get<SettingsState>();
}

std::string RepositoryFile(const std::string& name) {
  // The stand-in's own setting, read without journaling a platform lookup.
  const char* directory = std::getenv("KOV_SETTINGS_DIR");
  if (!directory || !*directory)
    return std::string();
  return std::string(directory) + "/" + name + ".kovsettings";
}

namespace {

// One line per key: "v", the key, the kind, then the values; one per lock: "l", the key, the
// state. Fields are separated by tabs; tabs, new lines and backslashes inside are escaped.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Starts with one empty field, so a line with two raw tabs gives three fields, and a tab at the
// end gives an empty last one.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      // Splitting and unescaping share one pass, because only a raw tab separates fields. A
      // character other than t or n stands for itself, which turns a doubled backslash into one.
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

// A file that cannot be opened yields no lines and so an empty content.
RepositoryContent LoadRepository(const std::string& file) {
  RepositoryContent content;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> fields = Fields(line);
    // Three fields are enough: a key without values loads with no items. Lines that fit neither
    // form are skipped.
    if (fields.size() >= 3 && fields[0] == "v" && fields[2].size() == 1) {
      SettingValue& value = content.committed[fields[1]];
      value.kind = fields[2][0];
      value.items.assign(fields.begin() + 3, fields.end());
    } else if (fields.size() == 3 && fields[0] == "l") {
      content.locks[fields[1]] = fields[2] == "1" ? 1 : 0;
    }
  }
  return content;
}

bool SaveRepositoryFile(const RepositoryContent& content, const std::string& file) {
  std::ostringstream text;
  for (const auto& [key, value] : content.committed) {
    text << "v\t" << Escape(key) << '\t' << value.kind;
    for (const std::string& item : value.items)
      text << '\t' << Escape(item);
    text << '\n';
  }
  for (const auto& [key, locked] : content.locks)
    text << "l\t" << Escape(key) << '\t' << locked << '\n';
  std::ofstream out(file, std::ios::trunc);
  out << text.str();
  return static_cast<bool>(out);
}

}  // namespace KOVStandIn
