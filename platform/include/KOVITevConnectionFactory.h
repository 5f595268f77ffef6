#pragma once
// The connection factory of an application: accepts, finds, makes and removes engineering
// connections between two ends, each a product with one of its ports (a PLM port, or a route
// point for a route), and sets their gap. Reached through a bare component of the
// application's late type.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevConnectionFactory);

class KOV_PLATFORM_API KOVITevConnectionFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevConnectionFactory, KOVBaseUnknown)

 public:
  // Flag 1 when a connection may join end A to end B.
  virtual long CanConnect(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                          KOVBaseUnknown* portB, unsigned char& accepted) = 0;
  // Flag 1 when a connection joins end A to end B.
  virtual long IsConnected(KOVBaseUnknown* productA, KOVBaseUnknown* portA,
                           KOVBaseUnknown* productB, KOVBaseUnknown* portB,
                           unsigned char& connected) = 0;
  // Makes a new connection from end A to end B (one reference through the out pointer); the
  // gap is in metres. The clocking flag asks for a clocking angle to be kept on it.
  virtual long CreateConnection(KOVBaseUnknown* parent, KOVBaseUnknown* productA,
                                KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                                KOVBaseUnknown* portB, unsigned char clocking,
                                KOVBaseUnknown*& connection, const double& gap,
                                unsigned char masterSlave) = 0;
  // Removes every connection at the end; S_FALSE when there was none.
  virtual long RemoveConnections(KOVBaseUnknown* product, KOVBaseUnknown* port) = 0;
  // The gap of the connection, in metres.
  virtual long SetGap(KOVBaseUnknown* connection, const double& gap) = 0;
};
KOV_DECLARE_VAR(KOVITevConnectionFactory);
