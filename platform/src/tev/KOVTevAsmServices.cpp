#include "KOVTevAsmServices.h"

#include "control/Faults.h"
#include "product/Product.h"
#include "tev/Connections.h"

namespace {
using KOVStandIn::Connection;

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

void HandOut(KOVBaseUnknown* object, KOVBaseUnknown*& out) {
  out = object;
  if (out)
    out->AddRef();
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
  if (!KOVStandIn::MayConnect(firstProduct, firstPort, secondProduct, secondPort))
    return E_FAIL;
  Connection* made = KOVStandIn::AddConnection(firstProduct, firstPort, secondProduct, secondPort,
                                               0.0, 0, 0, type);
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
  if (first < 0) {
    if (!Holds(context, model->ends[0].product) || !Holds(context, model->ends[1].product))
      return E_FAIL;
    first = 0;
  }
  HandOut(model->ends[first].product, firstProduct);
  HandOut(model->ends[first].port, firstPort);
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
  flag = model->type;
  return S_OK;
}

long KOVTevAsmServices::SetMCXClocking(KOVBaseUnknown* connection, KOVBaseUnknown* product,
                                       KOVBaseUnknown* port, const double& angle) {
  KOVStandIn::StandInCall standInCall("KOVTevAsmServices::SetMCXClocking");
  if (standInCall.Fails())
    return E_FAIL;
  Connection* model = Live(connection);
  const int end = model ? model->EndOf(product, port) : -1;
  if (end < 0)
    return E_FAIL;
  model->ends[end].hasAngle = true;
  model->ends[end].angle = angle;
  return S_OK;
}
