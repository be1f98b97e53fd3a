// The page's file deliveries (files.js): each file's bytes are gathered in
// the page, and a committed file is downloaded, or goes into the zip of the
// batch that is open. Handles are the page's numbers for files.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
int ondrava_file_begin(const char* name);
void ondrava_file_write(int file, const std::uint8_t* data, std::size_t size);
void ondrava_file_commit(int file);
void ondrava_file_abandon(int file);
void ondrava_batch_begin(const char* zip_name);
void ondrava_batch_end();
}
