// One job of the page, away from its thread: the core module (slo.js, put
// in front of this file by the page) on a list or a dictionary. A worker
// serves one list or one dictionary and is then thrown away, so that each
// conversion starts with fresh memory. The module starts as soon as the
// worker does, so that a job finds it ready.
'use strict';

let sloModule = null;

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

// The whole pattern slo find gets for a search of the page: the query itself
// ('?' one letter, '*' any run of letters) as a part of the word, its start,
// its end, or the whole word; or the query as a rack.
function findQuery(query, mode) {
  if (mode === 'rack') return { pattern: '', rack: query };
  if (query === '') return { pattern: '', rack: '' };
  const wrapped = { contains: `*${query}*`, starts: `${query}*`, ends: `*${query}`, equals: query }[mode];
  return { pattern: wrapped.replace(/\*+/g, '*'), rack: '' };
}

const jobs = {
  async start() {},

  async warmUp() {
    sloModule.warmUp(20000);
    send({ type: 'warmedUp' });
  },

  async detect({ file }) {
    send({ type: 'detected', utf8: sloModule.looksLikeUtf8(file) });
  },

  async convert({ file, options }) {
    const started = performance.now();
    const result = sloModule.convertList(file, options, (text, error) => send({ type: 'line', text, error }));
    const seconds = (performance.now() - started) / 1000;
    const dictionary = result.dictionary ? result.dictionary.buffer : null;
    send({ type: 'converted', status: result.status, report: result.report, dictionary, seconds },
      dictionary ? [dictionary] : []);
  },

  async read({ file, name }) {
    const result = sloModule.readDictionary(file, name || file.name);
    send({ type: 'read', ...result });
  },

  async search({ query, mode, limit }) {
    const { pattern, rack } = findQuery(query, mode);
    send({ type: 'found', query, mode, ...sloModule.find(pattern, rack, limit) });
  },
};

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
