// Errors the platform reports. Their message is German text meant for the
// user: the default error report shows it as it stands.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A frame image or its drawing surface could not be had.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// A file could not be created or written.
class EFileError : public Exception {
 public:
  using Exception::Exception;
};
