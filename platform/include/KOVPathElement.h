#pragma once
// A selection path: the chain of objects from a root product down to a leaf object. Elements
// are held (one reference each). A walk has a current element: from the top
// (InitToTopElement, then NextChildElement until it gives null) or from the leaf
// (InitToLeafElement, then NextFatherElement); NextFatherElement after a walk down gives the
// father of the current element. Editing the path ends the walk. Made with one reference,
// which its receiver releases.
#include <vector>

#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVPathElement : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVPathElement, KOVBaseUnknown)

 public:
  KOVPathElement() = default;
  // A copy holds references of its own; its walk starts anew.
  KOVPathElement(const KOVPathElement& other);
  KOVPathElement& operator=(const KOVPathElement&) = delete;

  int GetSize() const { return static_cast<int>(_elements.size()); }
  void InitToTopElement();
  void InitToLeafElement();
  // The next element of the walk (no reference added), or null at its end.
  KOVBaseUnknown* NextChildElement();
  KOVBaseUnknown* NextFatherElement();
  // 1 when the object is an element of the path.
  int FindElement(KOVBaseUnknown* object) const;
  // The lowest element (the first from the leaf up) that answers the interface (no reference
  // added), or null.
  KOVBaseUnknown* FindElement(const KOVIID& iid) const;
  // Adds the element on the root side of the path: above the reference element when one is
  // given and found, else at the top.
  void AddFatherElement(KOVBaseUnknown* element, KOVBaseUnknown* reference = nullptr);
  // Adds the element on the leaf side.
  void AddChildElement(KOVBaseUnknown* element);

 protected:
  ~KOVPathElement() override;

 private:
  std::vector<KOVBaseUnknown*> _elements;  // top first; the base views, one reference each
  int _current = 0;                        // the walk's position; outside: before or after all
};
