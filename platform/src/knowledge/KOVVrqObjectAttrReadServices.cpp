/*
 * Reads a named attribute of an object as the text its parameter shows; a null object, a failed
 * lookup or a null parameter gives E_FAIL and leaves the output as it was.
 */
#include "KOVVrqObjectAttrReadServices.h"

#include "control/Faults.h"

long KOVVrqObjectAttrReadServices::GetValueAsString(KOVIVrqObject* object,
                                                    const KOVUnicodeString& name,
                                                    KOVUnicodeString& value) {
  KOVStandIn::StandInCall standInCall("KOVVrqObjectAttrReadServices::GetValueAsString");
  if (standInCall.Fails())
    return E_FAIL;
  if (!object)
    return E_FAIL;
  KOVIVrqParm* parameter = nullptr;
  if (FAILED(object->GetValue(name, parameter)) || !parameter)
    return E_FAIL;
  value = parameter->Show();
  parameter->Release();
  return S_OK;
}
