// The DOM and its document builder over libxml2's tree. Elements are libxml2 nodes of their
// document; an element object holds its document, so the tree lives as long as any of its
// objects. Writing serialises the tree itself, with the options' indentation and line ends.
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KOVIDOMDocument.h"
#include "KOVIDOMElement.h"
#include "KOVIDOMImplementation.h"
#include "KOVIXMLDOMDocumentBuilder.h"
#include "KovXmlItfExt.h"
#include "control/Faults.h"

namespace {

// The pointer is borrowed from the string and is good only while that string lives; a temporary
// from ToUtf8 lasts until the end of the full expression it is used in.
const xmlChar* X(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

class Document;

// A handle on one tree node. Several handles may wrap the same node, since GetDocumentElement
// makes a new one on each call.
class Element : public KOVImplements<KOVIDOMElement> {
 public:
  Element(Document* document, xmlNodePtr node);
  long AppendChild(KOVIDOMNode* child, KOVIDOMNode*& appended) override;
  long SetAttribute(const KOVUnicodeString& name, const KOVUnicodeString& value) override {
    KOVStandIn::StandInCall standInCall("KOVIDOMElement::SetAttribute");
    if (standInCall.Fails())
      return E_FAIL;
    if (name.GetLengthInChar() == 0)
      return E_INVALIDARG;
    // xmlSetProp replaces the value when the attribute already exists, so setting a name twice
    // leaves one attribute.
    xmlSetProp(_node, X(name.ToUtf8()), X(value.ToUtf8()));
    return S_OK;
  }
  xmlNodePtr Node() const { return _node; }
  Document* Owner() const { return _document; }

 protected:
  ~Element() override;

 private:
  Document* _document;  // one reference
  xmlNodePtr _node;     // the document's
};

// Owns the libxml2 tree and remembers the nodes CreateElement made, because xmlFreeDoc frees only
// what hangs in the tree. Each Element holds a reference here, so the destructor runs after the
// last of them has gone.
class Document : public KOVImplements<KOVIDOMDocument> {
 public:
  explicit Document(const std::string& rootName) : _doc(xmlNewDoc(X("1.0"))) {
    xmlDocSetRootElement(_doc, xmlNewDocNode(_doc, nullptr, X(rootName), nullptr));
  }
  long AppendChild(KOVIDOMNode*, KOVIDOMNode*&) override {
    return E_FAIL;  // a document has one child, its document element
  }
  long GetDocumentElement(KOVIDOMElement*& element) override {
    KOVStandIn::StandInCall standInCall("KOVIDOMDocument::GetDocumentElement");
    element = nullptr;
    if (standInCall.Fails())
      return E_FAIL;
    element = new Element(this, xmlDocGetRootElement(_doc));
    return S_OK;
  }
  long CreateElement(const KOVUnicodeString& name, KOVIDOMElement*& element) override {
    KOVStandIn::StandInCall standInCall("KOVIDOMDocument::CreateElement");
    element = nullptr;
    if (standInCall.Fails())
      return E_FAIL;
    if (name.GetLengthInChar() == 0)
      return E_INVALIDARG;
    xmlNodePtr node = xmlNewDocNode(_doc, nullptr, X(name.ToUtf8()), nullptr);
    // Recorded while it has no parent yet; the destructor tells by the parent whether the node was
    // ever put under another.
    _created.push_back(node);
    element = new Element(this, node);
    return S_OK;
  }
  xmlDocPtr Doc() const { return _doc; }

 protected:
  ~Document() override {
    // Elements never put into the tree are not freed with it; those under them go with them,
    // so the loose ones are all found before any is freed.
    std::vector<xmlNodePtr> loose;
    for (xmlNodePtr node : _created)
      if (!node->parent)
        loose.push_back(node);
    for (xmlNodePtr node : loose)
      xmlFreeNode(node);
    xmlFreeDoc(_doc);
  }

 private:
  xmlDocPtr _doc;
  std::vector<xmlNodePtr> _created;
};

Element::Element(Document* document, xmlNodePtr node) : _document(document), _node(node) {
  _document->AddRef();
}
Element::~Element() {
  _document->Release();
}

// Hangs a created element under this one. The child must belong to the same document, have no
// parent yet and not be an ancestor of this node. An element already placed is refused rather than
// moved, and so is the document element, whose parent is the document.
long Element::AppendChild(KOVIDOMNode* child, KOVIDOMNode*& appended) {
  KOVStandIn::StandInCall standInCall("KOVIDOMNode::AppendChild");
  appended = nullptr;
  if (standInCall.Fails())
    return E_FAIL;
  KOVIDOMElement_var view(child);
  auto* element = view ? dynamic_cast<Element*>(view.get()) : nullptr;
  if (!child)
    return E_INVALIDARG;
  if (!element || element->Owner() != _document || element->Node()->parent)
    return E_FAIL;
  // The climb starts at this node, so appending an element to itself is caught as well; a loop in
  // the tree would make Write recurse without end.
  for (xmlNodePtr up = _node; up; up = up->parent)
    if (up == element->Node())
      return E_FAIL;  // a node under itself
  xmlAddChild(_node, element->Node());
  appended = element;
  // The caller gets its own reference, as the one in view ends with this method.
  appended->AddRef();
  return S_OK;
}

class Implementation : public KOVImplements<KOVIDOMImplementation> {
 public:
  long CreateDocument(const KOVUnicodeString&, const KOVUnicodeString& qualifiedName,
                      KOVBaseUnknown*, KOVIDOMDocument*& document) override {
    KOVStandIn::StandInCall standInCall("KOVIDOMImplementation::CreateDocument");
    document = nullptr;
    if (standInCall.Fails())
      return E_FAIL;
    if (qualifiedName.GetLengthInChar() == 0)
      return E_INVALIDARG;
    document = new Document(qualifiedName.ToUtf8());
    return S_OK;
  }
};

// Looks at each source character once, so the ampersands it writes are not escaped again. In
// attributes, newline and tab become character references because an XML parser would otherwise
// read them back as spaces.
void Escape(const std::string& text, bool attribute, std::string& out) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      case '\r':
        // A reference in either case, since XML parsers do not keep a bare carriage return.
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
}

struct Layout {
  std::string indentation;  // one level
  std::string lineEnd;
};

// Writes one element and, by recursion, those under it, each starting on a new indented line when
// the line end is a newline. Only elements and their attributes come out; other node kinds, such
// as text, are passed over. With two spaces per level, an element at depth 2 starts after four
// spaces.
void Write(xmlNodePtr node, int depth, const Layout& layout, std::string& out) {
  for (int k = 0; k < depth; ++k)
    out += layout.indentation;
  out += "<";
  out += reinterpret_cast<const char*>(node->name);
  for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
    // Returns a fresh copy, which has to be freed with xmlFree below.
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
    out += " ";
    out += reinterpret_cast<const char*>(attribute->name);
    out += "=\"";
    Escape(value ? reinterpret_cast<const char*>(value) : "", true, out);
    out += "\"";
    xmlFree(value);
  }
  bool children = false;
  for (xmlNodePtr child = node->children; child; child = child->next)
    children = children || child->type == XML_ELEMENT_NODE;
  if (!children) {
    out += "/>" + layout.lineEnd;
    return;
  }
  out += ">" + layout.lineEnd;
  for (xmlNodePtr child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE)
      Write(child, depth + 1, layout, out);
  for (int k = 0; k < depth; ++k)
    out += layout.indentation;
  out += "</";
  out += reinterpret_cast<const char*>(node->name);
  out += ">" + layout.lineEnd;
}

class Builder : public KOVImplements<KOVIXMLDOMDocumentBuilder> {
 public:
  long GetDOMImplementation(KOVIDOMImplementation*& implementation) override {
    KOVStandIn::StandInCall standInCall("KOVIXMLDOMDocumentBuilder::GetDOMImplementation");
    implementation = nullptr;
    if (standInCall.Fails())
      return E_FAIL;
    implementation = new Implementation();
    return S_OK;
  }
  long WriteToFile(KOVIDOMDocument* document, const KOVUnicodeString& path,
                   const KOVListValKOVUnicodeString& names,
                   const KOVListValKOVUnicodeString& values) override {
    KOVStandIn::StandInCall standInCall("KOVIXMLDOMDocumentBuilder::WriteToFile");
    if (standInCall.Fails())
      return E_FAIL;
    KOVIDOMDocument_var view(document);
    auto* held = view ? dynamic_cast<Document*>(view.get()) : nullptr;
    // The two lists are read as pairs, so they must be equally long. A document of another
    // implementation fails the cast and is refused before any file is opened.
    if (!held || path.GetLengthInChar() == 0 || names.Size() != values.Size())
      return E_INVALIDARG;
    Layout layout{"", "\n"};
    int levels = 0;
    std::string character = " ";
    for (int k = 1; k <= names.Size(); ++k) {
      // Options are matched by name and an unknown name is ignored; when a name comes twice, the
      // later value wins.
      const std::string name = names[k].ToUtf8(), value = values[k].ToUtf8();
      if (name == "KOVEncoding" && value != "UTF-8")
        return E_FAIL;  // the writer writes UTF-8 only
      if (name == "KOVIndentation")
        levels = std::atoi(value.c_str());
      if (name == "KOVIndentationCharacter")
        character = value;
      if (name == "KOVLineSeparator")
        layout.lineEnd = value;
    }
    // Built after the loop because the count and the character may come in either order. A count
    // of 3 with the default character gives three spaces per level; zero, a negative count or text
    // that is no number gives none.
    for (int k = 0; k < levels; ++k)
      layout.indentation += character;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + layout.lineEnd;
    Write(xmlDocGetRootElement(held->Doc()), 0, layout, out);
    // Binary mode keeps the chosen line ends from being translated on Windows.
    std::FILE* file = std::fopen(path.ToUtf8().c_str(), "wb");
    if (!file)
      return E_FAIL;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closed even after a short write. Buffered data may go out only here, so a failed close
    // counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    return standInCall.Done(written && closed ? S_OK : E_FAIL);
  }
};

}  // namespace

long CreateKOVIXMLDOMDocumentBuilder(const char* builderClass,
                                     KOVIXMLDOMDocumentBuilder*& builder) {
  KOVStandIn::StandInCall standInCall("CreateKOVIXMLDOMDocumentBuilder");
  builder = nullptr;
  // The null test has to come before the string is built, and the string makes the comparison one
  // of text, not of pointers.
  if (standInCall.Fails() || !builderClass || std::string(builderClass) != CLSID_XML4C_DOM)
    return E_FAIL;
  builder = new Builder();
  return S_OK;
}
