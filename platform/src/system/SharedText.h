#pragma once
// A name many objects carry alike (the application of a port or an occurrence): each distinct
// text is kept once for the whole process and the objects point at it, so that reading the
// name of any of them reads the same string, wherever the object lies in memory. The texts are
// values that never change; setting a name points the object at another one.
#include <string>

#include "KOVUnicodeString.h"

namespace KOVStandIn {

class SharedText {
 public:
  SharedText();
  SharedText& operator=(const KOVUnicodeString& text);
  operator const KOVUnicodeString&() const { return *_text; }  // NOLINT: reads as the text
  const KOVUnicodeString& Text() const { return *_text; }
  int IsNull() const { return _text->IsNull(); }

 private:
  const KOVUnicodeString* _text;
};

// The kept copy of a type name: every product of a type gives the same address as its class
// name, which look-ups keyed by that address can then share.
const std::string& SharedName(const std::string& name);

}  // namespace KOVStandIn
