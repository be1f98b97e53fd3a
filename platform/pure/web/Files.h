// The page's file deliveries (files.js): each file's bytes are gathered in
// the page, and a committed file is downloaded, or goes into the zip of the
// batch that is open, deflated. Handles are the page's numbers for files.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
int ondrava_file_begin(const char* name);
void ondrava_file_write(int file, const std::uint8_t* data, std::size_t size);
// A file of a batch comes deflated; `crc` and `size` are those of its bytes before.
void ondrava_file_commit(int file, std::uint32_t crc, std::uint32_t size);
void ondrava_file_abandon(int file);
void ondrava_batch_begin(const char* zip_name);
void ondrava_batch_end();
// The batch's files are dropped: its end delivers nothing.
void ondrava_batch_drop();
}
