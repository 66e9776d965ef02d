// The module's face to the page's worker: a list and the options in, the
// dictionary's bytes, the log and the counts (or why it was refused) out; a
// dictionary in, what slo info prints and its facts out, then the words slo
// find finds in it. The player's files are read where they lie; the
// dictionary the module writes lives in its memory, removed once read back.

// Every line slo would print goes to the listener of the running call.
var sloLineListener = null;
Module['print'] = function (line) {
  if (sloLineListener) sloLineListener(line, false);
};
Module['printErr'] = function (line) {
  if (sloLineListener) sloLineListener(line, true);
};

// A piece read through goes to a message no one receives, on a channel
// closed at once, so that its memory goes back now: left to the collector,
// which seldom runs while the module works, a whole list's pieces (57 MB of
// Debian's) would still be held at the conversion's end.
function sloDropPiece(node) {
  var piece = node.sloPiece;
  node.sloPiece = null;
  if (!piece || typeof MessageChannel === 'undefined') return;
  var channel = new MessageChannel();
  channel.port1.postMessage(null, [piece.bytes.buffer]);
  channel.port1.close();
  channel.port2.close();
}

// A list mounted from the player's file is read through the browser in
// pieces; a piece per read call of the core (64 KB) costs more than the
// conversion itself, so a few megabytes are read at a time and handed out
// from there.
var sloReadAhead = 8 << 20;
Module['preRun'] = [function () {
  WORKERFS.stream_ops.read = function (stream, buffer, offset, length, position) {
    var node = stream.node;
    if (position >= node.size) return 0;
    var piece = node.sloPiece;
    if (!piece || position < piece.start || position >= piece.start + piece.bytes.length) {
      sloDropPiece(node);
      var end = Math.min(node.size, position + Math.max(length, sloReadAhead));
      piece = node.sloPiece = { start: position,
        bytes: new Uint8Array(new FileReaderSync().readAsArrayBuffer(node.contents.slice(position, end))) };
    }
    var from = position - piece.start;
    var count = Math.min(length, piece.bytes.length - from);
    buffer.set(piece.bytes.subarray(from, from + count), offset);
    if (piece.start + piece.bytes.length === node.size && from + count === piece.bytes.length) sloDropPiece(node);
    return count;
  };
  // Past its first megabyte a file of the module's file system grows by an
  // eighth at a time, copied whole each time: the graph file of a full list
  // (60 MB) would be copied some 35 times over. Doubling copies less than
  // twice its size in all.
  var expand = MEMFS.expandFileStorage;
  MEMFS.expandFileStorage = function (node, capacity) {
    var held = node.contents ? node.contents.length : 0;
    expand(node, held < capacity ? Math.max(capacity, held * 2) : capacity);
  };
}];

// The user's file name as a name in one folder: it appears in slo's own
// messages ("lista.txt: line 2, column 4: ..."), so it is kept when it can be.
function sloFileName(name, fallback) {
  var cleaned = String(name || '').replace(/[\/\x00-\x1f\x7f]/g, '_');
  if (cleaned === '' || cleaned === '.' || cleaned === '..' || lengthBytesUTF8(cleaned) > 200) return fallback;
  return cleaned;
}

function sloFolder(path) {
  if (!FS.analyzePath(path).exists) FS.mkdir(path);
  return path;
}

function sloRemove(path) {
  if (FS.analyzePath(path).exists) FS.unlink(path);
}

// The player's file (a File or a Blob) as folder/name, read piece by piece
// where it lies rather than copied whole into the module's memory; call()
// runs in that folder. The name the module gets is returned to call.
function sloWithFile(folder, file, name, call) {
  var mounted = file instanceof File && file.name === name ? file : new File([file], name);
  sloFolder(folder);
  FS.mount(WORKERFS, { files: [mounted] }, folder);
  FS.chdir(folder);
  try {
    return call(name);
  } finally {
    FS.chdir('/');
    FS.unmount(folder);
  }
}

// What the module's calls leave for the calls after them (the last report,
// the dictionary read for find), made at the first call.
var sloSessionMade = 0;
function sloSession() {
  if (!sloSessionMade) sloSessionMade = _sloNewSession();
  return sloSessionMade;
}

// Runs one exported call, collecting what it prints.
function sloCollect(onLine, call) {
  var lines = [];
  sloLineListener = function (text, isError) {
    lines.push({ text: text, error: isError });
    if (onLine) onLine(text, isError);
  };
  try {
    return { status: call(), log: lines };
  } finally {
    sloLineListener = null;
  }
}

// True when the list is best read as UTF-8, as slo convert's hint tells
// (judged by its first megabyte).
Module['looksLikeUtf8'] = function (file) {
  return sloWithFile('/lista', file, sloFileName(file.name, 'slowa.txt'), function (name) {
    return ccall('sloListLooksLikeUtf8', 'number', ['number', 'string'], [sloSession(), name]) !== 0;
  });
};

// options: utf8, maxLength (1 to 15, or 0 for none), skipUnplayable,
// minimal, dropUnencodable. Returns status (0 done), log (lines of {text,
// error}), report (the counts, or the refusal) and, when done, dictionary
// (the bytes of the .slo).
Module['convertList'] = function (file, options, onLine) {
  // Beside the list's folder, which the player's file alone fills; slo's refusals name it.
  var dictionaryPath = '/slownik.slo';
  // Named as the user named it, relative to the working folder, as slo names
  // the list it was given.
  return sloWithFile('/lista', file, sloFileName(file.name, 'slowa.txt'), function (listName) {
    var result = sloCollect(onLine, function () {
      return ccall('sloConvert', 'number', ['number', 'string', 'string', 'number', 'number', 'number', 'number', 'number'],
        [sloSession(), listName, dictionaryPath, options.utf8 ? 1 : 0, options.maxLength, options.skipUnplayable ? 1 : 0,
         options.minimal ? 1 : 0, options.dropUnencodable ? 1 : 0]);
    });
    result.report = JSON.parse(UTF8ToString(_sloConvertReport(sloSession())));
    if (result.status === 0) result.dictionary = FS.readFile(dictionaryPath);
    sloRemove(dictionaryPath);
    return result;
  });
};

// A conversion of made-up words, its output thrown away, run once when the
// page opens: the browser compiles the module's busiest parts to faster code
// only after they have run a while, and the code is shared with every later
// worker, so that the player's first list runs as fast as the next.
Module['warmUp'] = function (words) {
  var letters = ['a', 'b', 'c', 'd', 'e', 'i', 'k', 'l', 'm', 'n', 'o', 'p', 'r', 's', 't', 'u', 'w', 'y', 'z',
    '\u0105', '\u0119', '\u0142', '\u00f3', '\u017c', '\u015b', 'K', 'X'];
  var state = 2463534242;
  var next = function (below) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) % below;
  };
  var lines = [];
  for (var word = 0; word < words; ++word) {
    var text = '';
    for (var length = 3 + next(11); length > 0; --length) text += letters[next(letters.length)];
    lines.push(text);
  }
  var folder = sloFolder('/rozgrzewka');
  FS.writeFile(folder + '/slowa.txt', lines.join('\n') + '\n');
  ccall('sloConvert', 'number', ['string', 'string', 'number', 'number', 'number', 'number', 'number'],
    [folder + '/slowa.txt', folder + '/slownik.slo', 1, 0, 0, 0, 0]);
  sloRemove(folder + '/slowa.txt');
  sloRemove(folder + '/slownik.slo');
};

// Reads a dictionary and keeps it for find. Returns facts (as
// sloDictionaryInfo has them), info (what slo info prints, lines of {text,
// error}), infoStatus, and, when it cannot be searched, why (openLog).
Module['readDictionary'] = function (file, name) {
  return sloWithFile('/odczyt', file, sloFileName(name, 'slownik.slo'), function (dictionaryName) {
    var info = sloCollect(null, function () { return ccall('sloDescribe', 'number', ['number', 'string'], [sloSession(), dictionaryName]); });
    var opened = sloCollect(null, function () { return ccall('sloOpenDictionary', 'number', ['number', 'string'], [sloSession(), dictionaryName]); });
    return { facts: JSON.parse(UTF8ToString(_sloDictionaryInfo(sloSession()))), info: info.log, infoStatus: info.status,
      openLog: opened.log };
  });
};

// slo find over the dictionary read last: { total, words } or { notLetter, problem }.
Module['find'] = function (pattern, rack, limit) {
  ccall('sloFind', 'number', ['number', 'string', 'string', 'number'], [sloSession(), pattern, rack, limit]);
  return JSON.parse(UTF8ToString(_sloFoundWords(sloSession())));
};
