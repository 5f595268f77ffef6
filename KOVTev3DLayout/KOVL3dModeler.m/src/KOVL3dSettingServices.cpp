#include "KOVL3dSettingServices.h"

#include "KOVDictionary.h"
#include "KOVGetEnv.h"
#include "KOVIMmiPartInfrastructureSettingAtt.h"

long KOVL3dSettingServices::GetKOVTempPath(KOVUnicodeString& path) {
  path = KOVUnicodeString();
  const char* temp = KOVGetEnv("KOVTemp");
  if (!temp)
    return E_FAIL;
  path = KOVUnicodeString(temp);
  return S_OK;
}

namespace {

// Splits at the last backslash: what follows is the name, what precedes the directory; a
// backslash at the third character (a drive root, "C:\") stays with the directory.
void SplitAtLastBackslash(const KOVUnicodeString& path, KOVUnicodeString& name,
                          KOVUnicodeString& directory) {
  const int length = path.GetLengthInChar();
  int last = -1;
  for (int i = length - 1; i >= 0; --i)
    if (path[i] == KOVUnicodeChar('\\')) {
      last = i;
      break;
    }
  if (last < 0) {
    name = path;
    directory = KOVUnicodeString();
    return;
  }
  name = path.SubString(last + 1, length - last - 1);
  directory = path.SubString(0, last == 2 ? 3 : last);
}

}  // namespace

void KOVL3dSettingServices::GetStripDirectoryPath(const KOVUnicodeString& path,
                                                  KOVUnicodeString& name,
                                                  KOVUnicodeString& directory) {
  name = KOVUnicodeString();
  directory = KOVUnicodeString();
  if (path.IsNull())
    return;
  SplitAtLastBackslash(path, name, directory);
  // A path that ends with a backslash names the directory it ends in.
  if (name.IsNull()) {
    const KOVUnicodeString parent = directory;
    SplitAtLastBackslash(parent, name, directory);
  }
}

unsigned char KOVL3dSettingServices::IsPartKeepLinkChecked() {
  KOVIMmiPartInfrastructureSettingAtt* controller = nullptr;
  void* out = nullptr;
  if (FAILED(KOVInstantiateComponent("KOVMmuPartInfrastructureSettingCtrl",
                                     IID_KOVIMmiPartInfrastructureSettingAtt, &out)) ||
      !out)
    return 0;
  controller = static_cast<KOVIMmiPartInfrastructureSettingAtt*>(out);
  unsigned char keepLink = 0;
  controller->GetKeepLinkOption(keepLink);
  controller->Release();
  return keepLink;
}
