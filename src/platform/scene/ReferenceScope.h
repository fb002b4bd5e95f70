#pragma once
// The objects that references in a file may name while the file is being compiled:
// the nodes of that file's plan, with stand-in components to check types against.
#include <span>
#include <string>
#include <string_view>

namespace platform {

class Component;

class ReferenceScope {
 public:
  virtual ~ReferenceScope() = default;
  // The node at "Root/Child" among the file's objects, or -1.
  virtual int FindPath(std::string_view path) const = 0;
  // The node with that "id", or -1.
  virtual int FindId(std::string_view id) const = 0;
  // Stand-ins for the node's components, in order (default values; never handled).
  virtual std::span<Component* const> Prototypes(int node) const = 0;
  // The registered type name of the node's component-th component.
  virtual const std::string& TypeName(int node, size_t component) const = 0;
};

}  // namespace platform
