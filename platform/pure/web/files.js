// The page's file deliveries for web/NewFile.cpp. A file's bytes are kept in
// the page until it is committed: alone it is then downloaded under its
// name; inside a batch its bytes come deflated, and the batch's zip is
// downloaded when the batch ends. Under node, which runs the tests, a
// committed file is written under its name instead.
mergeInto(LibraryManager.library, {
  // Objects the library's text cannot hold are made when the page starts.
  $OndravaFiles__postset: 'OndravaFiles.files = new Map();',
  $OndravaFiles: {
    files: null,
    next: 1,
    batch: null,
    // In the page a file's bytes are folded into a Blob a megabyte at a time:
    // a Blob made at once of a zip's thousand pieces holds the page for a
    // fifth of a second (Chromium), one of a few Blobs a few milliseconds.
    fold: function (file) {
      if (typeof document === 'undefined' || file.unfolded === 0) return;
      file.chunks = [new Blob(file.chunks)];
      file.unfolded = 0;
    },
    deliver: function (name, chunks, type) {
      if (typeof document === 'undefined') {
        const fs = require('fs');
        const fd = fs.openSync(name, 'w');
        for (const chunk of chunks) fs.writeSync(fd, chunk);
        fs.closeSync(fd);
        return;
      }
      const url = URL.createObjectURL(new Blob(chunks, { type: type }));
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The download has its own copy once it has begun.
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    },
    // A DOS date and time for the zip's entries: the moment of saving.
    dosTime: function (date) {
      return ((date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1)) >>> 0;
    },
    dosDate: function (date) {
      return (((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate()) >>> 0;
    },
    // The zip around the deflated entries: local headers, data, central directory.
    zip: function (entries, when) {
      const encoder = new TextEncoder();
      const time = OndravaFiles.dosTime(when), date = OndravaFiles.dosDate(when);
      const parts = [], central = [];
      let offset = 0;
      const header = function (size) { const b = new Uint8Array(size); return [b, new DataView(b.buffer)]; };
      for (const entry of entries) {
        const name = encoder.encode(entry.name);
        const [local, l] = header(30);
        l.setUint32(0, 0x04034b50, true);
        l.setUint16(4, 20, true);
        l.setUint16(6, 0x0800, true);  // names in UTF-8
        l.setUint16(8, 8, true);       // deflated
        l.setUint16(10, time, true);
        l.setUint16(12, date, true);
        l.setUint32(14, entry.crc, true);
        l.setUint32(18, entry.compressed, true);
        l.setUint32(22, entry.size, true);
        l.setUint16(26, name.length, true);
        parts.push(local, name, ...entry.chunks);
        const [record, c] = header(46);
        c.setUint32(0, 0x02014b50, true);
        c.setUint16(4, 20, true);
        c.setUint16(6, 20, true);
        c.setUint16(8, 0x0800, true);
        c.setUint16(10, 8, true);
        c.setUint16(12, time, true);
        c.setUint16(14, date, true);
        c.setUint32(16, entry.crc, true);
        c.setUint32(20, entry.compressed, true);
        c.setUint32(24, entry.size, true);
        c.setUint16(28, name.length, true);
        c.setUint32(42, offset, true);
        central.push(record, name);
        offset += 30 + name.length + entry.compressed;
      }
      const centralSize = central.reduce(function (sum, part) { return sum + part.length; }, 0);
      const [end, e] = header(22);
      e.setUint32(0, 0x06054b50, true);
      e.setUint16(8, entries.length, true);
      e.setUint16(10, entries.length, true);
      e.setUint32(12, centralSize, true);
      e.setUint32(16, offset, true);
      return parts.concat(central, [end]);
    },
  },

  ondrava_file_begin__deps: ['$OndravaFiles'],
  ondrava_file_begin: function (name) {
    const handle = OndravaFiles.next++;
    OndravaFiles.files.set(handle, { name: UTF8ToString(name), chunks: [], length: 0, unfolded: 0 });
    return handle;
  },

  ondrava_file_write__deps: ['$OndravaFiles'],
  ondrava_file_write: function (handle, data, size) {
    const file = OndravaFiles.files.get(handle);
    file.chunks.push(HEAPU8.slice(data, data + size));
    file.length += size;
    file.unfolded += size;
    if (file.unfolded >= 1 << 20) OndravaFiles.fold(file);
  },

  ondrava_file_commit__deps: ['$OndravaFiles'],
  ondrava_file_commit: function (handle, crc, size) {
    const file = OndravaFiles.files.get(handle);
    OndravaFiles.files.delete(handle);
    OndravaFiles.fold(file);
    if (OndravaFiles.batch) {
      OndravaFiles.batch.entries.push({
        name: file.name, chunks: file.chunks, crc: crc >>> 0, size: size >>> 0, compressed: file.length,
      });
    } else {
      OndravaFiles.deliver(file.name, file.chunks, 'application/octet-stream');
    }
  },

  ondrava_file_abandon__deps: ['$OndravaFiles'],
  ondrava_file_abandon: function (handle) { OndravaFiles.files.delete(handle); },

  ondrava_batch_begin__deps: ['$OndravaFiles'],
  ondrava_batch_begin: function (name) {
    OndravaFiles.batch = { name: UTF8ToString(name), entries: [] };
  },

  ondrava_batch_drop__deps: ['$OndravaFiles'],
  ondrava_batch_drop: function () { if (OndravaFiles.batch) OndravaFiles.batch.entries = []; },

  ondrava_batch_end__deps: ['$OndravaFiles'],
  ondrava_batch_end: function () {
    const batch = OndravaFiles.batch;
    OndravaFiles.batch = null;
    if (!batch || batch.entries.length === 0) return;
    OndravaFiles.deliver(batch.name, OndravaFiles.zip(batch.entries, new Date()), 'application/zip');
  },
});
