#pragma once
// Numbered resources kept in code (dialog templates, tool bar templates):
// each program or library describes its resources in static C++ tables and
// adds them once, in the order of the resource chain (the program first,
// then the libraries); a lookup takes the first entry with the id.
//
//   static const CCodeResourceRegistration<DialogTemplate> registration(kTemplates);
//
// Instantiated in mfcgui for the kinds it knows, so every module shares one
// table per kind.

#include <span>

#include "mfcgui/Gdi.h"

template <class Resource>
class CCodeResources {
 public:
  // The table must outlive the registration (static storage).
  static void Add(std::span<const Resource> table);
  static void Remove(std::span<const Resource> table);
  // The resource of an id; null when no table holds it.
  static const Resource* Find(UINT id);
};

template <class Resource>
class CCodeResourceRegistration {
 public:
  explicit CCodeResourceRegistration(std::span<const Resource> table) : table_(table) {
    CCodeResources<Resource>::Add(table_);
  }
  ~CCodeResourceRegistration() { CCodeResources<Resource>::Remove(table_); }
  CCodeResourceRegistration(const CCodeResourceRegistration&) = delete;
  CCodeResourceRegistration& operator=(const CCodeResourceRegistration&) = delete;

 private:
  std::span<const Resource> table_;
};
