#pragma once
// Assembly services of the domain for engineering connections: making one of a given type,
// deleting one, its ends and its parameters.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

class KOV_PLATFORM_API KOVTevAsmServices {
 public:
  enum KOVAsmServiceMCXParameter {
    KOVAsmMCXGap = 1  // metres
  };

  // A new connection from the first end (its slave) to the second (its master), one
  // reference, of the type, made under the parent. The option is accepted and not read.
  static long CreateMCX(KOVBaseUnknown* parent, KOVBaseUnknown* firstProduct,
                        KOVBaseUnknown* firstPort, KOVBaseUnknown* secondProduct,
                        KOVBaseUnknown* secondPort, KOVBaseUnknown*& connection, int option,
                        const unsigned char& type);
  static long DeleteMCX(KOVBaseUnknown* connection);
  // The ends of the connection seen from the context (one reference each): the context's own
  // end first when it is one of the two, else the order it was made in when the context holds
  // both products. E_FAIL otherwise.
  static long GetMCXPortsAndProducts(KOVBaseUnknown* connection, KOVBaseUnknown* contextProduct,
                                     KOVBaseUnknown*& firstProduct, KOVBaseUnknown*& secondProduct,
                                     KOVBaseUnknown*& firstPort, KOVBaseUnknown*& secondPort);
  static long GetMCXParameter(KOVBaseUnknown* connection, KOVAsmServiceMCXParameter kind,
                              double& value);
  static long SetMCXParameter(KOVBaseUnknown* connection, KOVAsmServiceMCXParameter kind,
                              const double& value);
  // The connections at one end, replacing the list's content.
  static long ListMCXAtPort(KOVBaseUnknown* product, KOVBaseUnknown* port,
                            KOVListValKOVBaseUnknown_var& connections);

  // The product the connection was made under (one reference); S_FALSE with null when none
  // was given. E_INVALIDARG for no live connection.
  static long GetMCXParent(KOVBaseUnknown* connection, KOVBaseUnknown*& parent);
  // The master (the end made second) and the slave (the end made first) of the connection,
  // one reference each; the context is accepted and not read. E_INVALIDARG for no live
  // connection.
  static long GetMCXMasterSlave(KOVBaseUnknown* connection, KOVBaseUnknown* contextProduct,
                                KOVBaseUnknown*& master, KOVBaseUnknown*& slave);
  // The product whose end keeps a clocking angle (the first end that does, one reference) and
  // that angle (radians); S_FALSE with null and 0.0 when neither end keeps one.
  static long GetMCXClocking(KOVBaseUnknown* connection, KOVBaseUnknown*& clockingProduct,
                             double& angle);
  // The connection's type flag; the object is always null here.
  static long GetMCXInfo(KOVBaseUnknown* connection, KOVBaseUnknown*& object, unsigned char& flag);
  // Keeps the clocking angle at the connection's end of (product, port); E_FAIL when that is
  // no end of it.
  static long SetMCXClocking(KOVBaseUnknown* connection, KOVBaseUnknown* product,
                             KOVBaseUnknown* port, const double& angle);
  // The connections a product reference aggregates, appended: those whose two ends lie under
  // an occurrence of the reference and under no single child of it. E_INVALIDARG for a null
  // product, E_FAIL for an object that is no product reference.
  static long ListEnggCxnsInProduct(KOVBaseUnknown* product,
                                    KOVListValKOVBaseUnknown_var& connections);
  // The product reference of the occurrence (one reference). E_INVALIDARG for null; E_FAIL
  // for an object that is no occurrence.
  static long GetReferencePrd(KOVBaseUnknown* occurrence, KOVBaseUnknown*& reference);

  // Updates the product's part (the mode is accepted and not read). E_FAIL for no product.
  static long UpdatePart(KOVBaseUnknown* product, int mode);
};
