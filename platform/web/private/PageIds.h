// The objects behind the page's numbers for windows and controls, so that
// the page's events find theirs; an event for one that is gone finds none.
// Only the backend and its tests include this header.
#pragma once

#include <map>

namespace platform {

template <class T>
class PageIds {
 public:
  static void Add(int id, T& object) { Objects()[id] = &object; }
  static void Remove(int id) { Objects().erase(id); }
  static T* Find(int id) {
    const auto it = Objects().find(id);
    return it == Objects().end() ? nullptr : it->second;
  }

 private:
  static std::map<int, T*>& Objects() {
    static std::map<int, T*> objects;
    return objects;
  }
};

}  // namespace platform
