// One job of the page, away from its thread: the core module (slo.js, put
// in front of this file by the page) on a list or a dictionary. A worker
// serves one list or one dictionary and is then thrown away, so that each
// conversion starts with fresh memory.
'use strict';

let sloModule = null;
let dictionaryWords = null;  // the words of the dictionary read, one a line

// The module is compiled once by the page and handed to every worker.
function startModule(compiled) {
  return createSloModule({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
      return {};
    },
  });
}

function send(message, transfer) {
  self.postMessage(message, transfer || []);
}

async function bytesOf(file) {
  return new Uint8Array(await file.arrayBuffer());
}

const jobs = {
  async detect({ file }) {
    send({ type: 'detected', utf8: sloModule.looksLikeUtf8(await bytesOf(file)) });
  },

  async convert({ file, options }) {
    const bytes = await bytesOf(file);
    const started = performance.now();
    const result = sloModule.convertList(bytes, file.name, options, (text, error) => send({ type: 'line', text, error }));
    const seconds = (performance.now() - started) / 1000;
    const dictionary = result.dictionary ? result.dictionary.buffer : null;
    send({ type: 'converted', status: result.status, report: result.report, dictionary, seconds },
      dictionary ? [dictionary] : []);
  },

  async read({ file, bytes, name }) {
    const result = sloModule.readDictionary(bytes ? new Uint8Array(bytes) : await bytesOf(file), name || file.name);
    dictionaryWords = result.words === undefined ? null : result.words;
    send({ type: 'read', info: result.info, infoStatus: result.infoStatus, wordsLog: result.wordsLog,
      listed: dictionaryWords !== null, count: dictionaryWords === null ? 0 : countLines(dictionaryWords) });
  },

  async search({ query, mode, limit }) {
    send({ type: 'found', query, mode, ...findWords(dictionaryWords || '', query, mode, limit) });
  },
};

function countLines(text) {
  let count = 0;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) ++count;
  return count;
}

// The words (lines of text) that contain, start with, end with or equal
// the query: how many there are and the first few, in the order of the file.
function findWords(text, query, mode, limit) {
  const words = [];
  let total = 0;
  const take = (start, end) => {
    if (words.length < limit) words.push(text.slice(start, end));
    ++total;
  };
  if (query === '') {
    for (let start = 0; start < text.length;) {
      const end = text.indexOf('\n', start);
      take(start, end);
      start = end + 1;
    }
    return { total, words };
  }
  for (let at = text.indexOf(query); at !== -1;) {
    const start = text.lastIndexOf('\n', at - 1) + 1;
    const end = text.indexOf('\n', at);
    const matches = mode === 'contains' ||
      (mode === 'starts' && at === start) ||
      (mode === 'ends' && at + query.length === end) ||
      (mode === 'equals' && at === start && at + query.length === end);
    if (matches) {
      take(start, end);
      at = text.indexOf(query, end + 1);
    } else {
      at = text.indexOf(query, at + 1);
    }
  }
  return { total, words };
}

let started = null;

async function runJob(job) {
  try {
    if (!started) started = startModule(job.module);
    sloModule = await started;
    await jobs[job.type](job);
  } catch (error) {
    send({ type: 'failed', text: String(error && error.message ? error.message : error) });
  }
}

// One job after the other: a search that arrives while the dictionary is
// still being read waits for it instead of finding no words.
let lastJob = Promise.resolve();
self.onmessage = (event) => {
  lastJob = lastJob.then(() => runJob(event.data));
};
