#pragma once
// Message catalogues: text files "<catalogue>.nls" read at run time from the catalogue
// directories (those listed in KOV_MSGCATALOG_PATH, then the one installed beside the
// platform libraries). Each entry is one line `Key = "Text";`; lines starting with // are
// comments; /p1 to /p9 in a text are replaced by the message parameters.
#include "KOVListValKOVUnicodeString.h"
#include "KOVPlatformExport.h"
#include "KOVString.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVMsgCatalog {
 public:
  // The text of key in the catalogue with the parameters put in, or the default text (with
  // its parameters put in too) when the catalogue or the key is missing.
  static KOVUnicodeString BuildMessage(const KOVString& catalogName, const KOVString& key,
                                       const KOVListValKOVUnicodeString* parameters = nullptr,
                                       const KOVUnicodeString& defaultText = KOVUnicodeString());
  // 1 when the catalogue can be found and holds the key.
  static int HasMessage(const KOVString& catalogName, const KOVString& key);
};
