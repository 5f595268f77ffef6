#include "model/Builder.h"
#include "tev/Connections.h"

namespace KOVStandIn {

KOVBaseUnknown_var Builder::Connect(KOVBaseUnknown* firstProduct, KOVBaseUnknown* firstPort,
                                    KOVBaseUnknown* secondProduct, KOVBaseUnknown* secondPort,
                                    double gap) {
  if (!MayConnect(firstProduct, firstPort, secondProduct, secondPort))
    return KOVBaseUnknown_var();
  return KOVBaseUnknown_var(
      AddConnection(firstProduct, firstPort, secondProduct, secondPort, gap, 0, 0, 0));
}

KOVBaseUnknown_var Builder::ConnectionBetween(KOVBaseUnknown* firstProduct,
                                              KOVBaseUnknown* firstPort,
                                              KOVBaseUnknown* secondProduct,
                                              KOVBaseUnknown* secondPort) {
  for (Connection* connection : ConnectionsAt(firstProduct, firstPort))
    if (connection->EndOf(secondProduct, secondPort) >= 0)
      return KOVBaseUnknown_var(connection);
  return KOVBaseUnknown_var();
}

int Builder::ConnectionCountAt(KOVBaseUnknown* product, KOVBaseUnknown* port) {
  return static_cast<int>(ConnectionsAt(product, port).size());
}

int Builder::IsLiveConnection(KOVBaseUnknown* connection) {
  Connection* model = Connection::FromInterface(connection);
  return model && model->live ? 1 : 0;
}

bool Builder::GapOf(KOVBaseUnknown* connection, double& gap) {
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  gap = model->gap;
  return true;
}

bool Builder::TypeOf(KOVBaseUnknown* connection, unsigned char& type) {
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  type = model->type;
  return true;
}

bool Builder::ClockingAngleOf(KOVBaseUnknown* connection, KOVBaseUnknown* product, double& angle) {
  Connection* model = Connection::FromInterface(connection);
  const int end = model ? model->EndOfProduct(product) : -1;
  if (end < 0 || !model->ends[end].hasAngle)
    return false;
  angle = model->ends[end].angle;
  return true;
}

}  // namespace KOVStandIn
