// The wait cursor over the page. Work in the page holds its one thread, so
// the browser shows the cursor only where it gets to draw before the work.
#include "platform/window/Cursor.h"

#include "platform/web/private/Page.h"

namespace {

int busy = 0;

}  // namespace

TBusyCursor::TBusyCursor() {
  if (busy++ == 0) ondrava_busy(1);
}

TBusyCursor::~TBusyCursor() {
  if (--busy == 0) ondrava_busy(0);
}
