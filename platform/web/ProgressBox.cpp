// The progress box: the page's own (page_progress.js), on long work's
// cover; a box opened outside long work lays a cover of its own, modal all
// the same, and the window it opened over gets the keyboard back after it.
#include <optional>

#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"
#include "platform/window/DialogOwner.h"

namespace platform {
namespace {

class PageProgressBox : public ProgressBox {
 public:
  PageProgressBox(const std::string& name, int parts) : own_cover_(!ondrava_progress_covered()) {
    if (own_cover_) owner_.emplace();
    box_ = ondrava_progress_open(name.c_str(), parts, own_cover_ ? 1 : 0);
  }
  PageProgressBox(const PageProgressBox&) = delete;
  PageProgressBox& operator=(const PageProgressBox&) = delete;
  ~PageProgressBox() override { ondrava_progress_close(box_, own_cover_ ? 1 : 0); }

  // True means the user chose Abbrechen.
  bool Show(int done, const std::string& text) override {
    return ondrava_progress_show(box_, done, text.c_str()) != 0;
  }

 private:
  const bool own_cover_;
  std::optional<DialogOwner> owner_;  // outlives the box
  int box_ = 0;
};

}  // namespace

std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& name, int parts) {
  return std::make_unique<PageProgressBox>(name, parts);
}

}  // namespace platform
