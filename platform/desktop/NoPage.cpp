// A program on the desktop runs in no page: nothing to offer.
#include "platform/window/PageOffer.h"

namespace platform {

void OfferToPage(PageOffer) {}

}  // namespace platform
