#include "tev/Connections.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include "control/Faults.h"
#include "control/Journal.h"
#include "control/World.h"
#include "layout/LayoutLookup.h"
#include "om/ImplCast.h"
#include "product/Port.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

// Ends are keyed by implementation objects, so that any interface of a product or port finds
// them; an instance stands for its occurrence.
KOVBaseUnknown* Key(KOVBaseUnknown* object) {
  KOVBaseUnknown* impl = object ? object->GetImpl() : nullptr;
  if (auto* instance = dynamic_cast<Instance*>(impl))
    return static_cast<KOVIPLMNavOccurrence*>(instance->Of())->GetImpl();
  return impl;
}

// A connection as one of its products lists it: its own end's port and the other end, kept
// beside the connection so that a product's listing reads its rows in one run.
struct Row {
  Connection* connection;
  KOVBaseUnknown* ownPort;
  KOVBaseUnknown* otherProduct;
  KOVBaseUnknown* otherPort;
};

// A product's rows. Most products have one or two connections, so those rows sit in place and
// a listing reads them from the product's entry without reaching another allocation; more move
// to a vector of their own, and stay there.
class RowList {
 public:
  const Row* begin() const { return _spilled ? _more.data() : _inPlace.data(); }
  const Row* end() const { return begin() + _count; }
  void push_back(const Row& row) {
    if (!_spilled && _count < _inPlace.size()) {
      _inPlace[_count++] = row;
      return;
    }
    if (!_spilled) {
      _more.assign(_inPlace.begin(), _inPlace.begin() + static_cast<std::ptrdiff_t>(_count));
      _spilled = true;
    }
    _more.push_back(row);
    ++_count;
  }
  // Takes off the connection's rows, keeping the order of the others.
  void Unlist(const Connection* connection) {
    Row* first = _spilled ? _more.data() : _inPlace.data();
    Row* const last = std::remove_if(first, first + _count, [connection](const Row& row) {
      return row.connection == connection;
    });
    _count = static_cast<std::size_t>(last - first);
    if (_spilled)
      _more.resize(_count);
  }

 private:
  std::array<Row, 2> _inPlace{};
  std::vector<Row> _more;
  std::size_t _count = 0;
  bool _spilled = false;
};

// The rows of every product met, in the order the products were first connected, with an
// open-addressing index from product to entry: a listing reads one slot of a compact array and
// then the entry, which for products connected one after the other lie one after the other.
class ProductRows {
 public:
  struct Entry {
    KOVBaseUnknown* product;
    RowList rows;
  };

  const RowList* Find(const KOVBaseUnknown* product) const {
    if (_entries.empty())
      return nullptr;
    const std::size_t mask = _index.size() - 1;
    for (std::size_t i = Spread(product) & mask;; i = (i + 1) & mask) {
      const std::uint32_t at = _index[i];
      if (at == kFree)
        return nullptr;
      if (_entries[at].product == product)
        return &_entries[at].rows;
    }
  }
  RowList* Find(const KOVBaseUnknown* product) {
    return const_cast<RowList*>(static_cast<const ProductRows&>(*this).Find(product));
  }
  // The product's rows, made empty when it has none.
  RowList& operator[](KOVBaseUnknown* product) {
    if (RowList* rows = Find(product))
      return *rows;
    if (2 * (_entries.size() + 1) > _index.size())
      Grow();
    Place(product, static_cast<std::uint32_t>(_entries.size()));
    _entries.push_back(Entry{product, RowList()});
    return _entries.back().rows;
  }
  const std::vector<Entry>& Entries() const { return _entries; }
  void Clear() {
    _entries.clear();
    _index.clear();
  }

 private:
  static constexpr std::uint32_t kFree = ~std::uint32_t(0);

  static std::size_t Spread(const KOVBaseUnknown* product) {
    const std::uint64_t mixed =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(product)) *
        0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 29));
  }
  void Place(const KOVBaseUnknown* product, std::uint32_t at) {
    const std::size_t mask = _index.size() - 1;
    std::size_t i = Spread(product) & mask;
    while (_index[i] != kFree)
      i = (i + 1) & mask;
    _index[i] = at;
  }
  void Grow() {
    _index.assign(_index.empty() ? 16 : 2 * _index.size(), kFree);
    for (std::size_t at = 0; at < _entries.size(); ++at)
      Place(_entries[at].product, static_cast<std::uint32_t>(at));
  }

  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _index;
};

struct EndHash {
  std::size_t operator()(const std::pair<KOVBaseUnknown*, KOVBaseUnknown*>& end) const {
    const std::size_t product = std::hash<KOVBaseUnknown*>()(end.first);
    return product ^ (std::hash<KOVBaseUnknown*>()(end.second) + 0x9e3779b97f4a7c15ULL +
                      (product << 6) + (product >> 2));
  }
};

// A part's port that a route point follows.
struct RouteLink {
  KOVBaseUnknown* product;  // dropped with the product
  KOVBaseUnknown_var port;
  KOVBaseUnknown_var route;
  KOVBaseUnknown* routeKey;  // Key(route), read once
  const void* point;         // the route point's key (RoutePointKey), compared only
};

// The connections of one world.
struct Registry {
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  // A world that goes releases the connections still in it (their products are held outside
  // the Model, or the connections were never reached from one that went).
  ~Registry() {
    std::vector<Connection*> held;
    for (const ProductRows::Entry& entry : byProduct.Entries())
      for (const Row& row : entry.rows)
        if (Connection* connection = row.connection; connection->live) {
          connection->live = false;
          held.push_back(connection);
        }
    byEnd.clear();
    byProduct.Clear();
    for (Connection* connection : held) {
      for (Connection::End& end : connection->ends) {
        end.product = nullptr;
        end.port = NULL_var;
      }
      connection->Release();
    }
  }

  std::unordered_map<std::pair<KOVBaseUnknown*, KOVBaseUnknown*>, std::vector<Connection*>, EndHash>
      byEnd;
  ProductRows byProduct;
  // Route links per product, in the order they were made.
  std::unordered_map<KOVBaseUnknown*, std::vector<RouteLink>> links;
  // The products linked to each route, once per link.
  std::unordered_map<KOVBaseUnknown*, std::vector<KOVBaseUnknown*>> linkedRoutes;
  // The products linked through each route point, so that a point leaving its route ends them.
  std::unordered_multimap<const void*, KOVBaseUnknown*> linkedPoints;
};

Registry& TheRegistry() {
  return CurrentWorld().Get<Registry>();
}

void Unlist(std::vector<Connection*>& list, Connection* connection) {
  list.erase(std::remove(list.begin(), list.end(), connection), list.end());
}

// The row of the connection for the product: its first end of that product is its own.
Row RowFor(Connection* connection, KOVBaseUnknown* product) {
  const int own = connection->ends[0].product == product ? 0 : 1;
  return Row{connection, connection->ends[own].port.get(), connection->ends[1 - own].product,
             connection->ends[1 - own].port.get()};
}

// The discipline of an end: its port's application, else its product's. Empty when unknown.
KOVUnicodeString DisciplineOf(Occurrence* occurrence, KOVBaseUnknown* port) {
  KOVUnicodeString application;
  if (Port* plm = Port::FromInterface(port))
    plm->GetApplicationName(application);
  else
    occurrence->GetApplicationName(application);
  return application;
}

bool IsPortOf(Occurrence* occurrence, KOVBaseUnknown* port) {
  Product* reference = occurrence->Reference();
  if (Port* plm = Port::FromInterface(port))
    return plm->Owner() == reference;
  Feature* feature = Feature::FromInterface(port);
  PartContainer* container = reference->Container();
  return feature && container && feature->Container() == static_cast<KOVBaseUnknown*>(container);
}

}  // namespace

int Connection::EndOf(KOVBaseUnknown* product, KOVBaseUnknown* port) const {
  for (int e = 0; e < 2; ++e)
    if (ends[e].product == Key(product) && ends[e].port.get() == Key(port))
      return e;
  return -1;
}

int Connection::EndOfProduct(KOVBaseUnknown* product) const {
  for (int e = 0; e < 2; ++e)
    if (ends[e].product == Key(product))
      return e;
  return -1;
}

Connection* Connection::FromInterface(KOVBaseUnknown* object) {
  return ImplCast<Connection>(object);
}

bool MayConnect(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                KOVBaseUnknown* portB) {
  Occurrence* a = Occurrence::FromInterface(productA);
  Occurrence* b = Occurrence::FromInterface(productB);
  if (!a || !b || a == b || !portA || !portB)
    return false;
  if (!IsPortOf(a, Key(portA)) || !IsPortOf(b, Key(portB)))
    return false;
  const KOVUnicodeString disciplineA = DisciplineOf(a, Key(portA));
  const KOVUnicodeString disciplineB = DisciplineOf(b, Key(portB));
  return disciplineA.IsNull() || disciplineB.IsNull() || disciplineA == disciplineB;
}

Connection* AddConnection(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                          KOVBaseUnknown* portB, double gap, unsigned char clocking,
                          unsigned char masterSlave, unsigned char type) {
  auto* connection = new Connection;  // the registry keeps the creation's reference
  connection->ends[0].product = Key(productA);
  connection->ends[0].port = Key(portA);
  connection->ends[1].product = Key(productB);
  connection->ends[1].port = Key(portB);
  connection->gap = gap;
  connection->clocking = clocking;
  connection->masterSlave = masterSlave;
  connection->type = type;
  Registry& registry = TheRegistry();
  for (const Connection::End& end : connection->ends) {
    registry.byEnd[{end.product, end.port.get()}].push_back(connection);
    registry.byProduct[end.product].push_back(RowFor(connection, end.product));
  }
  return connection;
}

void RemoveConnection(Connection* connection) {
  if (!connection || !connection->live)
    return;
  Registry& registry = TheRegistry();
  // An end's entries stay when they empty, so that connecting it again allocates nothing.
  for (Connection::End& end : connection->ends) {
    auto atEnd = registry.byEnd.find({end.product, end.port.get()});
    if (atEnd != registry.byEnd.end())
      Unlist(atEnd->second, connection);
    if (RowList* rows = registry.byProduct.Find(end.product))
      rows->Unlist(connection);
  }
  connection->live = false;
  for (Connection::End& end : connection->ends) {
    end.product = nullptr;
    end.port = NULL_var;
  }
  connection->Release();
}

std::vector<Connection*> ConnectionsAt(KOVBaseUnknown* product, KOVBaseUnknown* port) {
  const Registry& registry = TheRegistry();
  auto it = registry.byEnd.find({Key(product), Key(port)});
  return it == registry.byEnd.end() ? std::vector<Connection*>() : it->second;
}

bool Joined(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
            KOVBaseUnknown* portB) {
  const Registry& registry = TheRegistry();
  auto it = registry.byEnd.find({Key(productA), Key(portA)});
  if (it == registry.byEnd.end())
    return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Connection* connection) {
    return connection->EndOf(productB, portB) >= 0;
  });
}

std::vector<Connection*> ConnectionsOf(KOVBaseUnknown* product) {
  const Registry& registry = TheRegistry();
  std::vector<Connection*> connections;
  if (const RowList* rows = registry.byProduct.Find(Key(product)))
    for (const Row& row : *rows)
      connections.push_back(row.connection);
  return connections;
}

std::vector<Connection*> LiveConnections() {
  std::vector<Connection*> connections;
  for (const ProductRows::Entry& entry : TheRegistry().byProduct.Entries())
    for (const Row& row : entry.rows)
      if (row.connection->live && row.connection->ends[0].product == entry.product)
        connections.push_back(row.connection);
  return connections;
}

namespace {

void UnlinkRoute(Registry& registry, const RouteLink& link) {
  const auto found = registry.linkedRoutes.find(link.routeKey);
  if (found == registry.linkedRoutes.end())
    return;
  std::vector<KOVBaseUnknown*>& products = found->second;
  const auto at = std::find(products.begin(), products.end(), link.product);
  if (at != products.end())
    products.erase(at);
}

}  // namespace

void ForgetConnections(KOVBaseUnknown* product) {
  for (Connection* connection : ConnectionsOf(product))
    RemoveConnection(connection);
  Registry& registry = TheRegistry();
  KOVBaseUnknown* const key = Key(product);
  if (auto own = registry.links.find(key); own != registry.links.end()) {
    for (const RouteLink& link : own->second)
      UnlinkRoute(registry, link);
    registry.links.erase(own);
  }
  auto asRoute = registry.linkedRoutes.find(key);
  if (asRoute == registry.linkedRoutes.end())
    return;
  for (KOVBaseUnknown* linked : asRoute->second)
    if (auto links = registry.links.find(linked); links != registry.links.end())
      links->second.erase(
          std::remove_if(links->second.begin(), links->second.end(),
                         [key](const RouteLink& link) { return link.routeKey == key; }),
          links->second.end());
  registry.linkedRoutes.erase(asRoute);
}

void AddRouteLink(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* route,
                  KOVBaseUnknown* routePoint) {
  const void* point = RoutePointKey(routePoint);
  if (!point)
    return;
  Registry& registry = TheRegistry();
  KOVBaseUnknown* const productKey = Key(product);
  KOVBaseUnknown* const portKey = Key(port);
  KOVBaseUnknown* const routeKey = Key(route);
  std::vector<RouteLink>& links = registry.links[productKey];
  // A link made again is the one already there; only a point linked to the product already can
  // be one.
  const auto [first, last] = registry.linkedPoints.equal_range(point);
  for (auto at = first; at != last; ++at)
    if (at->second == productKey)
      for (const RouteLink& link : links)
        if (link.point == point && link.port.get() == portKey && link.routeKey == routeKey)
          return;
  links.push_back(RouteLink{productKey, KOVBaseUnknown_var(portKey), KOVBaseUnknown_var(route),
                            routeKey, point});
  registry.linkedRoutes[routeKey].push_back(productKey);
  registry.linkedPoints.emplace(point, productKey);
}

bool IsLinkedRoutePoint(const void* point) {
  return TheRegistry().linkedPoints.count(point) != 0;
}

void RoutePointLeft(const void* point) {
  Registry& registry = TheRegistry();
  const auto [first, last] = registry.linkedPoints.equal_range(point);
  for (auto at = first; at != last; ++at) {
    const auto links = registry.links.find(at->second);
    if (links == registry.links.end())
      continue;
    std::vector<RouteLink>& list = links->second;
    for (auto link = list.begin(); link != list.end();)
      if (link->point == point) {
        UnlinkRoute(registry, *link);
        link = list.erase(link);
      } else {
        ++link;
      }
  }
  registry.linkedPoints.erase(first, last);
}

namespace {

void AppendLiveLinks(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                     KOVListPtrKOVBaseUnknown& routes, KOVListPtrKOVBaseUnknown* noPorts) {
  const Registry& registry = TheRegistry();
  const auto found = registry.links.find(Key(product));
  if (found == registry.links.end())
    return;
  const RowList* rows = registry.byProduct.Find(Key(product));
  // A port joined to the route by an engineering connection is listed once, by that connection.
  const auto joined = [rows](const RouteLink& link) {
    if (rows)
      for (const Row& row : *rows)
        if (row.ownPort == link.port.get() && row.otherProduct == link.routeKey)
          return true;
    return false;
  };
  for (const RouteLink& link : found->second) {
    const KOVIL3gGeomRoute_var geometry = GeomRouteOfOccurrence(link.route.get());
    if (geometry != NULL_var && RouteHoldsPoint(geometry.get(), link.point) && !joined(link)) {
      ownPorts.Append(link.port.get());
      routes.Append(link.route.get());
      if (noPorts)
        noPorts->Append(nullptr);
    }
  }
}

// The route's side of its live links: (route point, part, part's port), unless an engineering
// connection already joins the route with that port.
void AppendLinksOfRoute(KOVBaseUnknown* route, KOVListPtrKOVBaseUnknown& ownPorts,
                        KOVListPtrKOVBaseUnknown& parts, KOVListPtrKOVBaseUnknown& ports) {
  const Registry& registry = TheRegistry();
  KOVBaseUnknown* const routeKey = Key(route);
  const auto linked = registry.linkedRoutes.find(routeKey);
  if (linked == registry.linkedRoutes.end())
    return;
  const KOVIL3gGeomRoute_var geometry = GeomRouteOfOccurrence(route);
  if (geometry == NULL_var)
    return;
  const RowList* rows = registry.byProduct.Find(routeKey);
  std::vector<KOVBaseUnknown*> seen;
  for (KOVBaseUnknown* product : linked->second) {
    if (std::find(seen.begin(), seen.end(), product) != seen.end())
      continue;
    seen.push_back(product);
    const auto links = registry.links.find(product);
    if (links == registry.links.end())
      continue;
    for (const RouteLink& link : links->second) {
      if (link.routeKey != routeKey)
        continue;
      KOVBaseUnknown* point = RoutePointHeld(geometry.get(), link.point);
      if (!point)
        continue;
      bool joined = false;
      if (rows)
        for (const Row& row : *rows)
          joined = joined || (row.otherProduct == product && row.otherPort == link.port.get());
      if (joined)
        continue;
      ownPorts.Append(point);
      parts.Append(product);
      ports.Append(link.port.get());
    }
  }
}

}  // namespace

long ListAttachmentsOf(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                       KOVListPtrKOVBaseUnknown& attached, int kind) {
  ownPorts.RemoveAll();
  attached.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVITevConnectable::ListAttachments");
  if (standInCall.Fails())
    return E_FAIL;
  if (kind != kRouteAttachments)
    return E_INVALIDARG;
  AppendLiveLinks(product, ownPorts, attached, nullptr);
  return S_OK;
}

long ListConnectionsOf(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                       KOVListPtrKOVBaseUnknown& connectedObjects,
                       KOVListPtrKOVBaseUnknown& connectedPorts, int form) {
  ownPorts.RemoveAll();
  connectedObjects.RemoveAll();
  connectedPorts.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVITevConnectable::ListConnections");
  if (standInCall.Fails())
    return E_FAIL;
  // Both forms give the same lists here, so the form asked is journaled for tests to see.
  if (!JournalFull())
    Record("KOVITevConnectable::ListConnections", {std::to_string(form)});
  if (form != kPhysicalForm && form != kLogicalForm)
    return E_INVALIDARG;
  // Read in one run from the product's rows.
  const Registry& registry = TheRegistry();
  if (const RowList* rows = registry.byProduct.Find(Key(product))) {
    const int count = static_cast<int>(rows->end() - rows->begin());
    ownPorts.Reserve(count);
    connectedObjects.Reserve(count);
    connectedPorts.Reserve(count);
    for (const Row& row : *rows) {
      ownPorts.Append(row.ownPort);
      connectedObjects.Append(row.otherProduct);
      connectedPorts.Append(row.otherPort);
    }
  }
  if (form == kPhysicalForm && !registry.links.empty()) {
    AppendLiveLinks(product, ownPorts, connectedObjects, &connectedPorts);
    AppendLinksOfRoute(product, ownPorts, connectedObjects, connectedPorts);
  }
  return S_OK;
}

long ListConnectedObjectsOf(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                            KOVListPtrKOVBaseUnknown& connectedObjects, int selector) {
  ownPorts.RemoveAll();
  connectedObjects.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVITevConnectable::ListConnectedObjects");
  if (standInCall.Fails())
    return E_FAIL;
  Record("KOVITevConnectable::ListConnectedObjects", {std::to_string(selector)});
  if (selector != 0 && selector != 2)
    return E_INVALIDARG;
  const Registry& registry = TheRegistry();
  const RowList* rows = registry.byProduct.Find(Key(product));
  if (!rows)
    return S_OK;
  for (const Row& row : *rows) {
    if (selector == 2 && connectedObjects.Locate(row.otherProduct))
      continue;
    ownPorts.Append(row.ownPort);
    connectedObjects.Append(row.otherProduct);
  }
  return S_OK;
}

long SetClockingAngleOf(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* connection,
                        double angle) {
  KOVStandIn::StandInCall standInCall("KOVITevConnectable::SetClockingAngle");
  if (standInCall.Fails())
    return E_FAIL;
  std::vector<Connection*> targets;
  if (connection) {
    if (Connection* model = Connection::FromInterface(connection); model && model->live)
      targets.push_back(model);
  } else {
    targets = ConnectionsAt(product, port);
  }
  bool stored = false;
  for (Connection* target : targets) {
    const int end = target->EndOf(product, port);
    if (end < 0)
      continue;
    target->ends[end].hasAngle = true;
    target->ends[end].angle = angle;
    stored = true;
  }
  return standInCall.Done(stored ? S_OK : E_FAIL);
}

long GetClockingAngleOf(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* connection,
                        double& angle) {
  angle = 0.0;
  Connection* model = nullptr;
  if (connection) {
    model = Connection::FromInterface(connection);
  } else {
    const std::vector<Connection*> atPort = ConnectionsAt(product, port);
    model = atPort.empty() ? nullptr : atPort.front();
  }
  const int end = model && model->live ? model->EndOf(product, port) : -1;
  if (end < 0)
    return E_FAIL;
  if (!model->ends[end].hasAngle)
    return S_FALSE;
  angle = model->ends[end].angle;
  return S_OK;
}

}  // namespace KOVStandIn
