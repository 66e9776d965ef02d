// The module's face to the page's worker: a list's bytes and the options in,
// the dictionary's bytes, the log and the counts out; a dictionary's bytes
// in, what slo info and slo words print out. The files live only in the
// module's memory, each removed once read back.

// Every line slo would print goes to the listener of the running call.
var sloLineListener = null;
Module['print'] = function (line) {
  if (sloLineListener) sloLineListener(line, false);
};
Module['printErr'] = function (line) {
  if (sloLineListener) sloLineListener(line, true);
};

// Past its first megabyte a file of the module's file system grows by an
// eighth at a time, copied whole each time: the graph file of a full list
// (60 MB) would be copied some 35 times over. Doubling copies less than
// twice its size in all.
Module['preRun'] = [function () {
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

// True when the list is best read as UTF-8, as slo convert's hint tells.
Module['looksLikeUtf8'] = function (bytes) {
  var at = _malloc(Math.max(bytes.length, 1));
  if (!at) return false;
  try {
    HEAPU8.set(bytes, at >>> 0);
    return _sloLooksLikeUtf8(at, bytes.length) !== 0;
  } finally {
    _free(at);
  }
};

// options: utf8, maxLength (1 to 15, or 0 for none), skipUnplayable, minimal. Returns
// status (0 done), log (lines of {text, error}), report (the counts) and,
// when done, dictionary (the bytes of the .slo).
Module['convertList'] = function (bytes, name, options, onLine) {
  // Named as the user named it, relative to the working folder, as slo names
  // the list it was given.
  FS.chdir(sloFolder('/lista'));
  var listPath = sloFileName(name, 'slowa.txt');
  var dictionaryPath = sloFolder('/slownik') + '/slownik.slo';
  FS.writeFile(listPath, bytes);
  var result;
  try {
    result = sloCollect(onLine, function () {
      return ccall('sloConvert', 'number', ['string', 'string', 'number', 'number', 'number', 'number'],
        [listPath, dictionaryPath, options.utf8 ? 1 : 0, options.maxLength, options.skipUnplayable ? 1 : 0,
         options.minimal ? 1 : 0]);
    });
  } finally {
    sloRemove(listPath);
  }
  result.report = JSON.parse(UTF8ToString(_sloConvertReport()));
  if (result.status === 0) result.dictionary = FS.readFile(dictionaryPath);
  sloRemove(dictionaryPath);
  return result;
};

// Returns info (what slo info prints, lines of {text, error}), infoStatus,
// and, when slo words can list them, words (one a line, UTF-8 decoded);
// otherwise wordsLog says why.
Module['readDictionary'] = function (bytes, name) {
  FS.chdir(sloFolder('/odczyt'));
  var dictionaryPath = sloFileName(name, 'slownik.slo');
  var wordsPath = sloFolder('/slowa') + '/slowa.txt';
  FS.writeFile(dictionaryPath, bytes);
  try {
    var info = sloCollect(null, function () { return ccall('sloDescribe', 'number', ['string'], [dictionaryPath]); });
    var listing = sloCollect(null, function () {
      return ccall('sloListWords', 'number', ['string', 'string'], [dictionaryPath, wordsPath]);
    });
    var result = { info: info.log, infoStatus: info.status, wordsStatus: listing.status, wordsLog: listing.log };
    if (listing.status === 0) result.words = new TextDecoder('utf-8').decode(FS.readFile(wordsPath));
    return result;
  } finally {
    sloRemove(dictionaryPath);
    sloRemove(wordsPath);
  }
};
