// What the program offers the scripts of the page it runs in: in the
// browser, window.OndravaProgram, announced by the event 'ondrava-program'.
// Its state() gives the named values (after `read` has filled them); each
// named call takes one number (null: not a number; a boolean: 1 or 0) and
// gives one, and a call given an object first writes the values it names.
// Outside a page there are no such scripts, and nothing is offered.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A value of 32 bits in the program's memory, by the name the scripts use.
struct PageValue {
  const char* name;
  void* cell;
  bool is_unsigned;
};

struct PageCall {
  const char* name;
  std::function<double(double)> call;
};

struct PageOffer {
  std::vector<PageValue> values;
  std::function<void()> read;
  std::vector<PageCall> calls;
};

// Every call runs as the window system's events do: errors end in the
// program's error report.
void OfferToPage(PageOffer offer);

}  // namespace platform
