#pragma once
// The XML interfaces of the platform: the document builder that gives DOM documents and writes
// them.
#include "KOVIXMLDOMDocumentBuilder.h"
#include "KOVPlatformExport.h"

// The builder class of the DOM.
inline constexpr const char* CLSID_XML4C_DOM = "XML4C_DOM";

// A document builder of the class (one reference); E_FAIL with null for an unknown class.
KOV_PLATFORM_API long CreateKOVIXMLDOMDocumentBuilder(const char* builderClass,
                                                      KOVIXMLDOMDocumentBuilder*& builder);
