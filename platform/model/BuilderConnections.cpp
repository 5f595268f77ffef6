#include "control/Faults.h"
#include "model/Builder.h"
#include "tev/Connections.h"

namespace KOVStandIn {

KOVBaseUnknown_var Builder::Connect(KOVBaseUnknown* firstProduct, KOVBaseUnknown* firstPort,
                                    KOVBaseUnknown* secondProduct, KOVBaseUnknown* secondPort,
                                    double gap) {
  const KOVStandIn::StandInScope standInScope;
  if (!MayConnect(firstProduct, firstPort, secondProduct, secondPort))
    return KOVBaseUnknown_var();
  return KOVBaseUnknown_var(
      AddConnection(firstProduct, firstPort, secondProduct, secondPort, gap, 0, 0, 0));
}

KOVBaseUnknown_var Builder::ConnectionBetween(KOVBaseUnknown* firstProduct,
                                              KOVBaseUnknown* firstPort,
                                              KOVBaseUnknown* secondProduct,
                                              KOVBaseUnknown* secondPort) {
  const KOVStandIn::StandInScope standInScope;
  for (Connection* connection : ConnectionsAt(firstProduct, firstPort))
    if (connection->EndOf(secondProduct, secondPort) >= 0)
      return KOVBaseUnknown_var(connection);
  return KOVBaseUnknown_var();
}

int Builder::ConnectionCountAt(KOVBaseUnknown* product, KOVBaseUnknown* port) {
  const KOVStandIn::StandInScope standInScope;
  return static_cast<int>(ConnectionsAt(product, port).size());
}

int Builder::IsLiveConnection(KOVBaseUnknown* connection) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  return model && model->live ? 1 : 0;
}

bool Builder::GapOf(KOVBaseUnknown* connection, double& gap) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  gap = model->gap;
  return true;
}

bool Builder::TypeOf(KOVBaseUnknown* connection, unsigned char& type) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  type = model->type;
  return true;
}

bool Builder::ClockingAngleOf(KOVBaseUnknown* connection, KOVBaseUnknown* product, double& angle) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  const int end = model ? model->EndOfProduct(product) : -1;
  if (end < 0 || !model->ends[end].hasAngle)
    return false;
  angle = model->ends[end].angle;
  return true;
}

}  // namespace KOVStandIn
