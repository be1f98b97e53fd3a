// The page's file deliveries for web/NewFile.cpp. A file's bytes are kept in
// the page until it is committed: alone it is then downloaded under its
// name; inside a batch it is deflated as it comes (fflate, bundled with the
// page) and the batch's zip is downloaded when the batch ends. Under node,
// which runs the tests, a committed file is written under its name instead.
mergeInto(LibraryManager.library, {
  // Objects the library's text cannot hold are made when the page starts.
  $OndravaFiles__postset: 'OndravaFiles.files = new Map();',
  $OndravaFiles: {
    files: null,
    next: 1,
    batch: null,
    crcTable: null,
    crc32: function (crc, bytes) {
      let table = OndravaFiles.crcTable;
      if (!table) {
        table = OndravaFiles.crcTable = new Uint32Array(256);
        for (let n = 0; n < 256; n++) {
          let c = n;
          for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
          table[n] = c >>> 0;
        }
      }
      crc = ~crc >>> 0;
      for (let i = 0; i < bytes.length; i++) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
      return ~crc >>> 0;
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
    const file = { name: UTF8ToString(name), chunks: [], size: 0, crc: 0, compressed: 0, deflate: null };
    if (OndravaFiles.batch) {
      const deflater = typeof fflate !== 'undefined' ? fflate : require('fflate');
      file.deflate = new deflater.Deflate({ level: 6 }, function (chunk) {
        file.chunks.push(chunk);
        file.compressed += chunk.length;
      });
    }
    const handle = OndravaFiles.next++;
    OndravaFiles.files.set(handle, file);
    return handle;
  },

  ondrava_file_write__deps: ['$OndravaFiles'],
  ondrava_file_write: function (handle, data, size) {
    const file = OndravaFiles.files.get(handle);
    const bytes = HEAPU8.slice(data, data + size);
    file.size += size;
    if (file.deflate) {
      file.crc = OndravaFiles.crc32(file.crc, bytes);
      file.deflate.push(bytes, false);
    } else {
      file.chunks.push(bytes);
    }
  },

  ondrava_file_commit__deps: ['$OndravaFiles'],
  ondrava_file_commit: function (handle) {
    const file = OndravaFiles.files.get(handle);
    OndravaFiles.files.delete(handle);
    if (file.deflate) {
      file.deflate.push(new Uint8Array(0), true);
      OndravaFiles.batch.entries.push(file);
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

  ondrava_batch_end__deps: ['$OndravaFiles'],
  ondrava_batch_end: function () {
    const batch = OndravaFiles.batch;
    OndravaFiles.batch = null;
    if (!batch || batch.entries.length === 0) return;
    OndravaFiles.deliver(batch.name, OndravaFiles.zip(batch.entries, new Date()), 'application/zip');
  },
});
