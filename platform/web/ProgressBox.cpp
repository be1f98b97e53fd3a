// The progress box of long work: the page's own (page_progress.js).
#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

// Ties a progress box on the page to a C++ object's lifetime: construction opens it, Show updates
// it by its number, and destruction closes it.
class PageProgressBox : public ProgressBox {
 public:
  PageProgressBox(const std::string& name, int parts)
      : box_(ondrava_progress_open(name.c_str(), parts)) {}
  // A copy would close the same box a second time.
  PageProgressBox(const PageProgressBox&) = delete;
  PageProgressBox& operator=(const PageProgressBox&) = delete;
  ~PageProgressBox() override { ondrava_progress_close(box_); }

  // True means the user chose Abbrechen.
  bool Show(int done, const std::string& text) override {
    return ondrava_progress_show(box_, done, text.c_str()) != 0;
  }

 private:
  const int box_;
};

}  // namespace

std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& name, int parts) {
  return std::make_unique<PageProgressBox>(name, parts);
}

}  // namespace platform
