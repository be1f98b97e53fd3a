// Files in the web page: no file system, so the bytes go to the page
// (files.js); those of a batch are deflated here on the way, with their CRC,
// for the batch's zip. Nothing is delivered before Commit, and a file given
// up is dropped.
#include "platform/pure/NewFile.h"

#include <vector>

#include "platform/pure/Deflate.h"
#include "platform/pure/web/Files.h"

namespace platform {
namespace {

bool batch_open = false;

}  // namespace

struct NewFile::Impl {
  int file = 0;
  bool committed = false;
  bool deflated = batch_open;
  RunDeflater deflater;
  std::uint32_t crc = 0;
  std::uint32_t size = 0;  // the zip's sizes have 32 bits; a frame stays far below
  std::vector<std::uint8_t> out;

  void Deliver() {
    if (out.empty()) return;
    ondrava_file_write(file, out.data(), out.size());
    out.clear();
  }
};

NewFile::NewFile(std::string name) : impl_(std::make_unique<Impl>()) {
  impl_->file = ondrava_file_begin(name.c_str());
}

NewFile::~NewFile() {
  if (!impl_->committed) ondrava_file_abandon(impl_->file);
}

void NewFile::Write(const std::uint8_t* data, std::size_t size) {
  if (!impl_->deflated) {
    ondrava_file_write(impl_->file, data, size);
    return;
  }
  impl_->crc = Crc32(impl_->crc, data, size);
  impl_->size += static_cast<std::uint32_t>(size);
  impl_->deflater.Push(data, size, impl_->out);
  impl_->Deliver();
}

void NewFile::Commit() {
  if (impl_->deflated) {
    impl_->deflater.Finish(impl_->out);
    impl_->Deliver();
  }
  ondrava_file_commit(impl_->file, impl_->crc, impl_->size);
  impl_->committed = true;
}

FileBatch::FileBatch(const std::string& zip_name) {
  ondrava_batch_begin(zip_name.c_str());
  batch_open = true;
}

FileBatch::~FileBatch() {
  batch_open = false;
  ondrava_batch_end();
}

void FileBatch::GiveUp() { ondrava_batch_drop(); }

void SetUnnamedFiles(UnnamedFiles) {}
void SetRenameRetryObserver(std::function<void()>) {}

}  // namespace platform
