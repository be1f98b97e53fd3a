// Files in the web page: no file system, so the bytes go to the page, which
// deflates those of a batch into its zip as they come (files.js); nothing is
// delivered before Commit, and a file given up is dropped.
#include "platform/pure/NewFile.h"

#include "platform/pure/web/Files.h"

namespace platform {

struct NewFile::Impl {
  int file = 0;
  bool committed = false;
};

NewFile::NewFile(std::string name) : impl_(std::make_unique<Impl>()) {
  impl_->file = ondrava_file_begin(name.c_str());
}

NewFile::~NewFile() {
  if (!impl_->committed) ondrava_file_abandon(impl_->file);
}

void NewFile::Write(const std::uint8_t* data, std::size_t size) {
  ondrava_file_write(impl_->file, data, size);
}

void NewFile::Commit() {
  ondrava_file_commit(impl_->file);
  impl_->committed = true;
}

FileBatch::FileBatch(const std::string& zip_name) { ondrava_batch_begin(zip_name.c_str()); }
FileBatch::~FileBatch() { ondrava_batch_end(); }

void SetUnnamedFiles(UnnamedFiles) {}
void SetRenameRetryObserver(std::function<void()>) {}

}  // namespace platform
