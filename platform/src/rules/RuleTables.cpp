/*
 * Builds rule tables of text cells and keeps a lookup, one per world, of those that are alive. A
 * table enters the map in its constructor and leaves it in its destructor; the map holds plain
 * pointers, so references held elsewhere decide how long a table lives, and FindRuleTable adds one
 * for its caller. The connection variant also derives a filter from the attributes of a part and a
 * port, giving column names and values that can be compared with the table's cells.
 */
#include "rules/RuleTables.h"

#include <map>

#include "KOVITevConnectionTechnoTable.h"
#include "KOVParmDictionary.h"
#include "control/Faults.h"
#include "control/World.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {
namespace {

class RuleTable;

// The live tables of one world, by key; not held: each table leaves as it dies.
struct RulesState {
  // Ordered by the key's defaulted comparison, so all four texts must match exactly, including
  // case, for a table to be found.
  std::map<RuleTableKey, RuleTable*> tables;
};
RulesState& RulesStateOf() {
  return CurrentWorld().Get<RulesState>();
}

// Cells are text parameters: the selectors compare cell texts with the filter's values.
class RuleTable : public KOVImplements<KOVITevPRMTable> {
  KOV_DECLARE_CLASS(RuleTable, KOVBaseUnknown)

 public:
  RuleTable(const RuleTableKey& key, const std::vector<std::string>& columns,
            const std::vector<std::vector<std::string>>& rows)
      : _key(key), _columns(columns) {
    for (const std::vector<std::string>& row : rows) {
      // Each row gets one slot per column, null until filled. With three columns, a row of "50"
      // and "" becomes one cell and two nulls; texts beyond the last column are dropped.
      std::vector<KOVIVrqParm_var> cells(_columns.size());
      for (std::size_t c = 0; c < _columns.size() && c < row.size(); ++c) {
        if (row[c].empty())
          continue;
        KOVIVrqParm* cell = KOVParmDictionary::CreateString(KOVUnicodeString(_columns[c]),
                                                            KOVUnicodeString(row[c]));
        cells[c] = cell;
        // CreateString returns a reference of its own; the slot's handle keeps the cell alive once
        // that one is released.
        cell->Release();
      }
      _rows.push_back(std::move(cells));
    }
    // Overwrites the entry of an older table with the same key. That table stays usable for those
    // who hold it but can no longer be looked up.
    RulesStateOf().tables[_key] = this;
  }

  KOVUnicodeString GetRole() override {
    KOVStandIn::StandInCall standInCall("KOVITevPRMTable::GetRole");
    if (standInCall.Fails())
      return KOVUnicodeString();
    return KOVUnicodeString(_key.role);
  }
  long GetRowCount(int& count) override {
    count = 0;
    KOVStandIn::StandInCall standInCall("KOVITevPRMTable::GetRowCount");
    if (standInCall.Fails())
      return E_FAIL;
    count = static_cast<int>(_rows.size());
    return S_OK;
  }
  long GetColumnNames(KOVListValKOVUnicodeString& names) override {
    KOVStandIn::StandInCall standInCall("KOVITevPRMTable::GetColumnNames");
    if (standInCall.Fails())
      return E_FAIL;
    // Names are appended in column order after whatever the list already holds; the list is not
    // emptied first.
    for (const std::string& column : _columns)
      names.Append(KOVUnicodeString(column));
    return S_OK;
  }
  long GetCell(int row, const KOVUnicodeString& column, KOVIVrqParm*& cell) override {
    cell = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPRMTable::GetCell");
    if (standInCall.Fails())
      return E_FAIL;
    // Rows count from 1, as in the selector's loop: row 1 reads _rows[0], and with two rows both 0
    // and 3 are refused.
    if (row < 1 || row > static_cast<int>(_rows.size()))
      return E_INVALIDARG;
    const std::string name = column.ToUtf8();
    for (std::size_t c = 0; c < _columns.size(); ++c) {
      if (_columns[c] != name)
        continue;
      // An empty cell is a success with a null pointer, while an unknown column fails, so callers
      // must check both the code and the pointer. The reference added here is the caller's to
      // release. If two columns share a name, the first one answers.
      cell = _rows[static_cast<std::size_t>(row - 1)][c];
      if (cell)
        cell->AddRef();
      return S_OK;
    }
    return E_FAIL;
  }

 protected:
  // A table that outlives its world (held past its Model) finds no entry of its own to remove.
  ~RuleTable() override {
    RulesState* state = CurrentWorld().Existing<RulesState>();
    if (!state)
      return;
    auto found = state->tables.find(_key);
    // The entry may by now belong to a newer table with the same key; comparing pointers keeps the
    // older one's death from removing it.
    if (found != state->tables.end() && found->second == this)
      state->tables.erase(found);
  }

 private:
  RuleTableKey _key;
  std::vector<std::string> _columns;
  std::vector<std::vector<KOVIVrqParm_var>> _rows;
};

// The text attribute of the object, or empty.
std::string TextAttribute(KOVBaseUnknown* object, const char* name) {
  Feature* holder = AttributeHolder(object);
  KOVUnicodeString text;
  // No attribute holder, a failed read and an empty value all give the same empty text, which
  // Filter takes as no value.
  if (!holder || FAILED(holder->GetString(name, text)))
    return std::string();
  return text.ToUtf8();
}

// The filter of a connection: the port's nominal size, the part's end style and the port's end
// style, in the columns "NominalSize", "EndStyle1" and "EndStyle2"; an attribute without a
// value leaves its column out.
class ConnectionTechnoTable : public KOVImplementsOn<RuleTable, KOVITevConnectionTechnoTable> {
  KOV_DECLARE_CLASS(ConnectionTechnoTable, RuleTable)

 public:
  using KOVImplementsOn::KOVImplementsOn;

  long GetConnectionFilter(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port,
                           KOVListValKOVUnicodeString& sources, KOVListValKOVUnicodeString& names,
                           KOVListValKOVUnicodeString& values) override {
    // The two overloads differ only in the form of the value: a text here, a text parameter named
    // after the column in the other.
    return EachFilterPair(part, port, sources, names, [&values](const Pair& pair) {
      values.Append(KOVUnicodeString(pair.value));
    });
  }
  long GetConnectionFilter(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port,
                           KOVListValKOVUnicodeString& sources, KOVListValKOVUnicodeString& names,
                           KOVListValKOVIVrqParm_var& parameters) override {
    return EachFilterPair(part, port, sources, names, [&parameters](const Pair& pair) {
      KOVIVrqParm* parameter = KOVParmDictionary::CreateString(KOVUnicodeString(pair.column),
                                                               KOVUnicodeString(pair.value));
      parameters.Append(KOVIVrqParm_var(parameter));
      // The list's handle has its own reference by now, so the one from CreateString is given
      // back.
      parameter->Release();
    });
  }

 private:
  struct Pair {
    std::string source;
    std::string column;
    std::string value;
  };
  static std::vector<Pair> Filter(KOVBaseUnknown* part, KOVBaseUnknown* port) {
    std::vector<Pair> pairs;
    // Both end styles come from the attribute V_EndStyle, so the source alone does not tell them
    // apart; the column does. With a port size "50", a part style "A" and no port style, the pairs
    // are NominalSize "50" and EndStyle1 "A".
    const Pair candidates[] = {
        {"V_NominalSize", "NominalSize", TextAttribute(port, "V_NominalSize")},
        {"V_EndStyle", "EndStyle1", TextAttribute(part, "V_EndStyle")},
        {"V_EndStyle", "EndStyle2", TextAttribute(port, "V_EndStyle")},
    };
    for (const Pair& pair : candidates)
      if (!pair.value.empty())
        pairs.push_back(pair);
    return pairs;
  }

  // The filter of the part and the port, each pair's source and column appended and its value
  // given to the form the caller asked for.
  template <class Value>
  static long EachFilterPair(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port,
                             KOVListValKOVUnicodeString& sources, KOVListValKOVUnicodeString& names,
                             Value&& value) {
    KOVStandIn::StandInCall standInCall("KOVITevConnectionTechnoTable::GetConnectionFilter");
    if (standInCall.Fails())
      return E_FAIL;
    // Checked before anything is appended, so a refused call leaves the caller's lists as they
    // were.
    if (!part || !port)
      return E_INVALIDARG;
    // One entry goes to each list per pair, so sources, names and values stay parallel as long as
    // they arrived with equal lengths. With no attribute set, nothing is appended and the result
    // is still S_OK.
    for (const Pair& pair : Filter(part, port)) {
      sources.Append(KOVUnicodeString(pair.source));
      names.Append(KOVUnicodeString(pair.column));
      value(pair);
    }
    return S_OK;
  }
};

}  // namespace

KOVBaseUnknown* MakeRuleTable(const RuleTableKey& key, const std::vector<std::string>& columns,
                              const std::vector<std::vector<std::string>>& rows,
                              bool connectionTechno) {
  // The caller receives the only counted reference, as the lookup adds none; releasing it without
  // another holder destroys the table and removes its entry.
  if (connectionTechno)
    return static_cast<KOVITevPRMTable*>(new ConnectionTechnoTable(key, columns, rows));
  return static_cast<KOVITevPRMTable*>(new RuleTable(key, columns, rows));
}

KOVITevPRMTable* FindRuleTable(const RuleTableKey& key) {
  auto& tables = RulesStateOf().tables;
  auto found = tables.find(key);
  if (found == tables.end())
    return nullptr;
  KOVITevPRMTable* table = found->second;
  // The map does not count its pointers, so the caller's reference has to be added here.
  table->AddRef();
  return table;
}

}  // namespace KOVStandIn
