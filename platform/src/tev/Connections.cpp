#include "tev/Connections.h"

#include <algorithm>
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
  KOVBaseUnknown* point;  // compared only; the route holds it while the link lasts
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
    for (auto& [product, rows] : byProduct)
      for (const Row& row : rows)
        if (Connection* connection = row.connection; connection->live) {
          connection->live = false;
          held.push_back(connection);
        }
    byEnd.clear();
    byProduct.clear();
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
  std::unordered_map<KOVBaseUnknown*, std::vector<Row>> byProduct;
  std::vector<RouteLink> links;
};

Registry& TheRegistry() {
  return CurrentWorld().Get<Registry>();
}

void Unlist(std::vector<Connection*>& list, Connection* connection) {
  list.erase(std::remove(list.begin(), list.end(), connection), list.end());
}

void Unlist(std::vector<Row>& rows, Connection* connection) {
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [connection](const Row& row) { return row.connection == connection; }),
             rows.end());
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
    auto ofProduct = registry.byProduct.find(end.product);
    if (ofProduct != registry.byProduct.end())
      Unlist(ofProduct->second, connection);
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
  auto it = registry.byProduct.find(Key(product));
  if (it != registry.byProduct.end())
    for (const Row& row : it->second)
      connections.push_back(row.connection);
  return connections;
}

std::vector<Connection*> LiveConnections() {
  std::vector<Connection*> connections;
  for (const auto& [product, rows] : TheRegistry().byProduct)
    for (const Row& row : rows)
      if (row.connection->live && row.connection->ends[0].product == product)
        connections.push_back(row.connection);
  return connections;
}

void ForgetConnections(KOVBaseUnknown* product) {
  for (Connection* connection : ConnectionsOf(product))
    RemoveConnection(connection);
  std::vector<RouteLink>& links = TheRegistry().links;
  KOVBaseUnknown* const key = Key(product);
  links.erase(std::remove_if(links.begin(), links.end(),
                             [key](const RouteLink& link) {
                               return link.product == key || Key(link.route.get()) == key;
                             }),
              links.end());
}

void AddRouteLink(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* route,
                  KOVBaseUnknown* routePoint) {
  TheRegistry().links.push_back(RouteLink{Key(product), KOVBaseUnknown_var(Key(port)),
                                          KOVBaseUnknown_var(route), Key(routePoint)});
}

namespace {

// Whether the link's point is still one of its route's points.
bool IsLive(const RouteLink& link) {
  const KOVIL3gGeomRoute_var geometry = GeomRouteOfOccurrence(link.route.get());
  if (geometry == NULL_var)
    return false;
  for (KOVISpecObject* point : RoutePointFeatures(geometry.get()))
    if (Key(point) == link.point)
      return true;
  return false;
}

void AppendLiveLinks(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                     KOVListPtrKOVBaseUnknown& routes, KOVListPtrKOVBaseUnknown* noPorts) {
  for (const RouteLink& link : TheRegistry().links)
    if (link.product == Key(product) && IsLive(link)) {
      ownPorts.Append(link.port.get());
      routes.Append(link.route.get());
      if (noPorts)
        noPorts->Append(nullptr);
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
  auto it = registry.byProduct.find(Key(product));
  if (it != registry.byProduct.end())
    for (const Row& row : it->second) {
      ownPorts.Append(row.ownPort);
      connectedObjects.Append(row.otherProduct);
      connectedPorts.Append(row.otherPort);
    }
  if (form == kPhysicalForm && !registry.links.empty())
    AppendLiveLinks(product, ownPorts, connectedObjects, &connectedPorts);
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
  auto it = registry.byProduct.find(Key(product));
  if (it == registry.byProduct.end())
    return S_OK;
  for (const Row& row : it->second) {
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
