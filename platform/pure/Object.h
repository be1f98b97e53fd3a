// The root of the program's class hierarchy. Objects are owned through
// std::unique_ptr and released through a virtual destructor.
#pragma once

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};
