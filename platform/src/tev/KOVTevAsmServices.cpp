/*
 * Creates, removes and reads connections between the ports of two products. A connection has two
 * ends, each with a product, a port and possibly a clocking angle, and it stores a gap, a type and
 * a parent of its own. The calls that take a connection first pass it through Live, so one that is
 * no longer live is refused like a foreign object. Questions about where a connection belongs are
 * answered by walking the occurrence tree from a product up through its fathers. Objects handed
 * out as raw pointers carry a reference for the caller.
 */
#include "KOVTevAsmServices.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "control/Faults.h"
#include "product/Product.h"
#include "tev/Connections.h"

namespace {
using KOVStandIn::Connection;

// Gives null both for an object that is no connection and for a connection whose live flag is off,
// so callers need a single test.
Connection* Live(KOVBaseUnknown* connection) {
  Connection* model = Connection::FromInterface(connection);
  return model && model->live ? model : nullptr;
}

// True when the occurrence is the product or one of its fathers.
bool Holds(KOVStandIn::Occurrence* context, KOVBaseUnknown* product) {
  for (auto* occurrence = KOVStandIn::Occurrence::FromInterface(product); occurrence;
       occurrence = occurrence->Father())
    if (occurrence == context)
      return true;
  return false;
}

// Gives the caller its own reference; null passes through without one.
void HandOut(KOVBaseUnknown* object, KOVBaseUnknown*& out) {
  out = object;
  if (out)
    out->AddRef();
}

// The closest occurrence holding both products, or null.
KOVStandIn::Occurrence* CommonFather(KOVBaseUnknown* a, KOVBaseUnknown* b) {
  // The walk leaves out a itself, so the result lies strictly above a even when b is below a. It
  // may be b itself when b is a father of a, since Holds counts an occurrence as holding itself.
  for (auto* father = KOVStandIn::Occurrence::FromInterface(a); father; father = father->Father())
    if (father != KOVStandIn::Occurrence::FromInterface(a) && Holds(father, b))
      return father;
  return nullptr;
}

// The product's position in the tree, as the part numbers from its root: an order of the
// connections that does not depend on where they lie in memory.
std::vector<std::string> TreeKey(KOVBaseUnknown* product) {
  std::vector<std::string> key;
  for (auto* occurrence = KOVStandIn::Occurrence::FromInterface(product); occurrence;
       occurrence = occurrence->Father())
    key.insert(key.begin(), occurrence->GetPartNumber().ToUtf8());
  return key;
}
}  // namespace

long KOVTevAsmServices::CreateMCX(KOVBaseUnknown* parent, KOVBaseUnknown* firstProduct,
                                  KOVBaseUnknown* firstPort, KOVBaseUnknown* secondProduct,
                                  KOVBaseUnknown* secondPort, KOVBaseUnknown*& connection, int,
                                  const unsigned char& type) {
  connection = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::CreateMCX");
  if (standInCall.Fails())
    return E_FAIL;
  // The check comes before AddConnection, so a refused pair leaves no half-made connection behind.
  if (!KOVStandIn::MayConnect(firstProduct, firstPort, secondProduct, secondPort))
    return E_FAIL;
  Connection* made = KOVStandIn::AddConnection(firstProduct, firstPort, secondProduct, secondPort,
                                               0.0, 0, 0, type);
  // The parent is kept as its implementation object, so GetMCXParent hands back that one, not
  // necessarily the interface pointer passed here.
  made->parent = parent ? parent->GetImpl() : nullptr;
  HandOut(made, connection);
  return standInCall.Done(S_OK, connection);
}

long KOVTevAsmServices::DeleteMCX(KOVBaseUnknown* connection) {
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::DeleteMCX");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  if (!model)
    return E_INVALIDARG;
  KOVStandIn::RemoveConnection(model);
  return standInCall.Done(S_OK);
}

// The context decides which end comes first. With ends A and B, asking from B gives B then A;
// asking from an assembly that holds both gives A then B, the stored order. A context that is
// neither an end nor above both ends fails with all outputs null.
long KOVTevAsmServices::GetMCXPortsAndProducts(
    KOVBaseUnknown* connection, KOVBaseUnknown* contextProduct, KOVBaseUnknown*& firstProduct,
    KOVBaseUnknown*& secondProduct, KOVBaseUnknown*& firstPort, KOVBaseUnknown*& secondPort) {
  firstProduct = secondProduct = firstPort = secondPort = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::GetMCXPortsAndProducts");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  auto* context = KOVStandIn::Occurrence::FromInterface(contextProduct);
  if (!model || !context)
    return E_INVALIDARG;
  int first = model->EndOfProduct(contextProduct);
  // A negative index means the context is not an end itself, so it has to hold both products.
  if (first < 0) {
    if (!Holds(context, model->ends[0].product) || !Holds(context, model->ends[1].product))
      return E_FAIL;
    first = 0;
  }
  HandOut(model->ends[first].product, firstProduct);
  HandOut(model->ends[first].port, firstPort);
  // With two ends numbered 0 and 1, 1 - first is always the other one.
  HandOut(model->ends[1 - first].product, secondProduct);
  HandOut(model->ends[1 - first].port, secondPort);
  return S_OK;
}

long KOVTevAsmServices::GetMCXParameter(KOVBaseUnknown* connection, KOVAsmServiceMCXParameter kind,
                                        double& value) {
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::GetMCXParameter");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  // The gap is the one parameter kept; another kind is an invalid argument and leaves value
  // untouched.
  if (!model || kind != KOVAsmMCXGap)
    return E_INVALIDARG;
  value = model->gap;
  return S_OK;
}

long KOVTevAsmServices::SetMCXParameter(KOVBaseUnknown* connection, KOVAsmServiceMCXParameter kind,
                                        const double& value) {
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::SetMCXParameter");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  if (!model || kind != KOVAsmMCXGap)
    return E_INVALIDARG;
  model->gap = value;
  return standInCall.Done(S_OK);
}

// The list is emptied before anything can fail, so on an error the caller sees no entries from an
// earlier call.
long KOVTevAsmServices::ListMCXAtPort(KOVBaseUnknown* product, KOVBaseUnknown* port,
                                      KOVListValKOVBaseUnknown_var& connections) {
  connections.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::ListMCXAtPort");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product || !port)
    return E_INVALIDARG;
  for (Connection* connection : KOVStandIn::ConnectionsAt(product, port))
    connections.Append(connection);
  return S_OK;
}

// Lists the connections whose closest common father is an occurrence of this product. A connection
// between two parts of a sub-assembly is therefore listed for the sub-assembly and not for the
// assembly above it. Results are added to the list without emptying it.
long KOVTevAsmServices::ListEnggCxnsInProduct(KOVBaseUnknown* product,
                                              KOVListValKOVBaseUnknown_var& connections) {
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::ListEnggCxnsInProduct");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product)
    return E_INVALIDARG;
  KOVStandIn::Product* reference = KOVStandIn::Product::FromInterface(product);
  if (!reference)
    return E_FAIL;
  std::vector<Connection*> found;
  for (Connection* connection : KOVStandIn::LiveConnections()) {
    KOVStandIn::Occurrence* father =
        CommonFather(connection->ends[0].product, connection->ends[1].product);
    // References are compared, not occurrences, so a product used in several places gathers the
    // connections from all its occurrences.
    if (father && father->Reference() == reference)
      found.push_back(connection);
  }
  std::vector<std::pair<std::vector<std::string>, Connection*>> ordered;
  for (Connection* connection : found) {
    // The key is the path of end 0 followed by that of end 1: paths A, B and A, C give A, B, A, C,
    // which sorts before a connection starting at A, C.
    std::vector<std::string> key = TreeKey(connection->ends[0].product);
    for (std::string& name : TreeKey(connection->ends[1].product))
      key.push_back(std::move(name));
    ordered.emplace_back(std::move(key), connection);
  }
  // Part numbers can repeat, so two connections may have equal keys; the stable sort leaves those
  // in the order LiveConnections gave them.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : ordered)
    connections.Append(entry.second);
  return S_OK;
}

long KOVTevAsmServices::GetReferencePrd(KOVBaseUnknown* occurrence, KOVBaseUnknown*& reference) {
  reference = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::GetReferencePrd");
  if (standInCall.Fails())
    return E_FAIL;
  if (!occurrence)
    return E_INVALIDARG;
  KOVStandIn::Occurrence* model = KOVStandIn::Occurrence::FromInterface(occurrence);
  if (!model)
    return E_FAIL;
  // The cast names the interface through which the product is handed out as a KOVBaseUnknown.
  HandOut(static_cast<KOVIPrdObject*>(model->Reference()), reference);
  return standInCall.Done(S_OK, reference);
}

// The stand-in's features keep their results up to date as they are edited, so the update has
// nothing left to compute.
long KOVTevAsmServices::UpdatePart(KOVBaseUnknown* product, int) {
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::UpdatePart");
  if (standInCall.Fails() || !product)
    return E_FAIL;
  return S_OK;
}

long KOVTevAsmServices::GetMCXParent(KOVBaseUnknown* connection, KOVBaseUnknown*& parent) {
  parent = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::GetMCXParent");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  if (!model)
    return E_INVALIDARG;
  HandOut(model->parent, parent);
  // Having no parent is no error: the answer is S_FALSE, a success code, with a null parent.
  return parent ? S_OK : S_FALSE;
}

long KOVTevAsmServices::GetMCXMasterSlave(KOVBaseUnknown* connection, KOVBaseUnknown*,
                                          KOVBaseUnknown*& master, KOVBaseUnknown*& slave) {
  master = slave = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::GetMCXMasterSlave");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  if (!model)
    return E_INVALIDARG;
  // The roles follow the stored order of the ends alone: end 1 is the master and end 0 the slave.
  HandOut(model->ends[1].product, master);
  HandOut(model->ends[0].product, slave);
  return S_OK;
}

long KOVTevAsmServices::GetMCXClocking(KOVBaseUnknown* connection, KOVBaseUnknown*& clockingProduct,
                                       double& angle) {
  clockingProduct = nullptr;
  angle = 0.0;
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::GetMCXClocking");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  if (!model)
    return E_INVALIDARG;
  // The first end with an angle wins, so when both have one, that of end 0 is reported. When
  // neither has, the result is S_FALSE with a null product and an angle of 0, which hasAngle keeps
  // apart from a real angle of 0.
  for (const Connection::End& end : model->ends)
    if (end.hasAngle) {
      HandOut(end.product, clockingProduct);
      angle = end.angle;
      return S_OK;
    }
  return S_FALSE;
}

long KOVTevAsmServices::GetMCXInfo(KOVBaseUnknown* connection, KOVBaseUnknown*& object,
                                   unsigned char& flag) {
  object = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::GetMCXInfo");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  if (!model)
    return E_INVALIDARG;
  // This is the type given to CreateMCX; flag is written on success only.
  flag = model->type;
  return S_OK;
}

long KOVTevAsmServices::SetMCXClocking(KOVBaseUnknown* connection, KOVBaseUnknown* product,
                                       KOVBaseUnknown* port, const double& angle) {
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::SetMCXClocking");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  // Product and port must both match the same end. A dead connection and an unmatched pair both
  // give -1, which is caught before it is used as an index.
  const int end = model ? model->EndOf(product, port) : -1;
  if (end < 0)
    return E_FAIL;
  model->ends[end].hasAngle = true;
  model->ends[end].angle = angle;
  return S_OK;
}
