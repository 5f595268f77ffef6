/*
 * Each method has KOVL3dServPathTool turn its argument into slash-joined names in a local string,
 * then ends that string with a newline.
 */
#include "KOVL3dServDebug.h"

#include "KOVL3dServPathTool.h"

void KOVL3dServDebug::PrintPath(KOVPathElement* path, const KOVUnicodeString&, const int&) {
  KOVUnicodeString text;
  KOVL3dServPathTool::ConvertPath(path, text);
  text = text + KOVUnicodeString("\n");
}

void KOVL3dServDebug::PrintSpecPath(KOVBaseUnknown* object, const KOVUnicodeString&, const int&) {
  KOVUnicodeString text;
  KOVL3dServPathTool::BuildSpecPath(object, text);
  text = text + KOVUnicodeString("\n");
}
