/*
 * Turns a catalogue name and a key into message text. The catalogue is read from the first
 * directory that has its file, then kept for the process. BuildMessage picks the entry, or the
 * default text when there is none, and puts the parameters in place of the markers /p1 to /p9.
 * HasMessage uses the same lookup but no fault control.
 */
#include "KOVMsgCatalog.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "control/Faults.h"

namespace {
using Catalog = std::map<std::string, std::string>;

// A catalogue name becomes a file name: only plain names are accepted, so that no name can
// lead the lookup out of the catalogue directories.
bool IsPlainName(const std::string& name) {
  // Dots are allowed inside a name, as in "a.b", but not in front, which rules out "..".
  if (name.empty() || name.size() > 128 || name.front() == '.')
    return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

// The order is the priority, as FindCatalog stops at the first file: directories from the
// environment come before the one beside the library.
std::vector<std::string> CatalogDirectories() {
  std::vector<std::string> directories;
  if (const char* path = std::getenv("KOV_MSGCATALOG_PATH")) {
    std::stringstream list(path);
    for (std::string dir; std::getline(list, dir, ':');)
      if (!dir.empty())
        directories.push_back(dir);
  }
  Dl_info info{};
  // The address of this very function leads to the library that contains it, so the catalogues are
  // found relative to where it was loaded from.
  if (dladdr(reinterpret_cast<void*>(&CatalogDirectories), &info) && info.dli_fname) {
    std::string library(info.dli_fname);
    const auto slash = library.rfind('/');
    const std::string libDir = slash == std::string::npos ? "." : library.substr(0, slash);
    directories.push_back(libDir + "/" + KOV_CATALOG_RELATIVE_DIR);
  }
  return directories;
}

// One entry a line: Key = "Text"; with // comments. Quotes inside the text are written \".
std::optional<std::pair<std::string, std::string>> ParseLine(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line.compare(first, 2, "//") == 0)
    return std::nullopt;
  const auto equal = line.find('=', first);
  if (equal == std::string::npos)
    return std::nullopt;
  std::string key = line.substr(first, equal - first);
  // For a key of nothing at all, find_last_not_of gives npos, which plus one is 0, so the erase is
  // still valid and the empty key is refused below.
  key.erase(key.find_last_not_of(" \t") + 1);
  const auto open = line.find('"', equal);
  if (key.empty() || open == std::string::npos)
    return std::nullopt;
  std::string text;
  // Reads up to the first unescaped quote and ignores what follows it. A line that ends before
  // that quote gives no entry.
  for (std::size_t i = open + 1; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      text += next == 'n' ? '\n' : next;
    } else if (line[i] == '"') {
      return std::make_pair(key, text);
    } else {
      text += line[i];
    }
  }
  return std::nullopt;
}

const Catalog* FindCatalog(const std::string& name) {
  // Process-wide: a read-only copy of files no Model writes, so every world reads the same.
  static std::map<std::string, std::optional<Catalog>> cache;
  if (!IsPlainName(name))
    return nullptr;
  auto cached = cache.find(name);
  if (cached == cache.end()) {
    std::optional<Catalog> loaded;
    for (const std::string& dir : CatalogDirectories()) {
      std::ifstream file(dir + "/" + name + ".nls");
      if (!file)
        continue;
      Catalog catalog;
      // Lines that are no entry are skipped, and a repeated key keeps its last text.
      for (std::string line; std::getline(file, line);)
        if (auto entry = ParseLine(line))
          catalog[entry->first] = entry->second;
      loaded = std::move(catalog);
      break;
    }
    // A failed search is cached too, as an empty optional, so a file added later is not seen. A
    // file without entries still counts as found.
    cached = cache.emplace(name, std::move(loaded)).first;
  }
  // The pointer stays valid: map elements do not move when others are added, and nothing is
  // erased.
  return cached->second ? &*cached->second : nullptr;
}

KOVUnicodeString Substitute(const KOVUnicodeString& text,
                            const KOVListValKOVUnicodeString* parameters) {
  if (!parameters || parameters->Size() == 0)
    return text;
  KOVUnicodeString result;
  const int length = text.GetLengthInChar();
  for (int i = 0; i < length; ++i) {
    // With parameters A and B, "/p2 of /p1" becomes "B of A". A marker above the parameter count,
    // such as /p3 here, stays in the text.
    if (text[i] == KOVUnicodeChar('/') && i + 2 < length && text[i + 1] == KOVUnicodeChar('p')) {
      const char32_t digit = text[i + 2].GetCode();
      if (digit >= U'1' && digit <= U'9' && static_cast<int>(digit - U'0') <= parameters->Size()) {
        // The list counts from 1, so the digit is the index. Inserted text is not searched for
        // markers again.
        result.Append((*parameters)[static_cast<int>(digit - U'0')]);
        i += 2;
        continue;
      }
    }
    result.Append(KOVUnicodeString(text[i]));
  }
  return result;
}
}  // namespace

KOVUnicodeString KOVMsgCatalog::BuildMessage(const KOVString& catalogName, const KOVString& key,
                                             const KOVListValKOVUnicodeString* parameters,
                                             const KOVUnicodeString& defaultText) {
  KOVStandIn::StandInCall standInCall("KOVMsgCatalog::BuildMessage");
  // An injected fault gives an empty text, not the default one.
  if (standInCall.Fails())
    return KOVUnicodeString();
  if (const Catalog* catalog = FindCatalog(catalogName.str())) {
    auto entry = catalog->find(key.str());
    if (entry != catalog->end())
      return Substitute(KOVUnicodeString(entry->second), parameters);
  }
  return Substitute(defaultText, parameters);
}

int KOVMsgCatalog::HasMessage(const KOVString& catalogName, const KOVString& key) {
  const Catalog* catalog = FindCatalog(catalogName.str());
  return catalog && catalog->count(key.str()) ? 1 : 0;
}
