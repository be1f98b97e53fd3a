// The offer to the page's scripts (page_offer.js): the values' names and
// places as JSON, and each call by its number, in the events' fault guard.
#include "platform/window/PageOffer.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/window/Events.h"

extern "C" {
void ondrava_page_offer();
}

namespace platform {
namespace {

PageOffer offered;

}  // namespace

void OfferToPage(PageOffer offer) {
  offered = std::move(offer);
  ondrava_page_offer();
}

}  // namespace platform

extern "C" {

// {"values": {"name": {"at": address, "unsigned": false}, …}, "calls": ["name", …]}.
EMSCRIPTEN_KEEPALIVE const char* ondrava_page_offered() {
  static std::string json;
  json = "{\"values\":{";
  for (const platform::PageValue& value : platform::offered.values) {
    if (json.back() != '{') json += ",";
    json += std::string("\"") + value.name +
            "\":{\"at\":" + std::to_string(reinterpret_cast<std::uintptr_t>(value.cell)) +
            ",\"unsigned\":" + (value.is_unsigned ? "true" : "false") + "}";
  }
  json += "},\"calls\":[";
  for (const platform::PageCall& call : platform::offered.calls) {
    if (json.back() != '[') json += ",";
    json += std::string("\"") + call.name + "\"";
  }
  return (json += "]}").c_str();
}

EMSCRIPTEN_KEEPALIVE void ondrava_page_read() {
  platform::Dispatch([] {
    if (platform::offered.read) platform::offered.read();
  });
}

EMSCRIPTEN_KEEPALIVE double ondrava_page_call(int index, double argument) {
  double result = 0;
  platform::Dispatch([&] { result = platform::offered.calls.at(index).call(argument); });
  return result;
}

}  // extern "C"
