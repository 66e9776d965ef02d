// The page: picks the files, shows what the core reports, hands out the
// dictionary. The work itself runs in workers over the core module; the
// module and the worker's code are fetched once when the page loads, so
// that nothing more is fetched afterwards (the page works offline then).
'use strict';

const texts = {
  pl: {
    title: 'Konwerter słownika — Ornik\'s Sylabator PL',
    intro: 'Zamienia listę słów (jedno słowo w wierszu) w plik słownika .slo dla gry. Wszystko dzieje się w tej przeglądarce: lista nie jest nigdzie wysyłana.',
    loading: 'Wczytuję program…',
    loadFailed: 'Nie udało się wczytać programu: {0}',
    convertTitle: 'Lista słów → słownik',
    dropList: 'Upuść tu listę słów albo',
    pickList: 'wybierz plik…',
    encoding: 'Kodowanie listy:',
    detectedAs: 'wykryto: {0}',
    looksUtf8: 'lista wygląda na UTF-8',
    maxLength: 'Najdłuższe słowo:',
    letters: 'liter',
    skipUnplayable: 'Pomiń słowa z literą, której gra nie zna (zapisane byłyby kodem 0)',
    minimal: 'Najmniejszy układ pliku (zamiast etapów 2 i 3)',
    convertButton: 'Zamień na słownik',
    stop: 'Przerwij',
    stage1: 'Etap 1 z 3: lista słów → graf',
    stage2: 'Etap 2 z 3: kolejność sąsiadów',
    stage3: 'Etap 3 z 3: słownik',
    stageMinimal: 'Etap 2 z 2: najmniejszy układ',
    done: 'Gotowe',
    seconds: '{0} s',
    badLength: 'Najdłuższe słowo: podaj liczbę od 1 do 15.',
    refused: 'Nie zapisano słownika.',
    crashed: 'Program przerwał pracę: {0}',
    stopped: 'Przerwano; nie zapisano słownika.',
    summary: 'Słownik gotowy: {0} bajtów ({1}), {2} słów (czas: {3} s).',
    tooLong: 'Pominięte słowa dłuższe niż {1} liter: {0}.',
    unplayableKept: 'Słowa z literą bez kodu w grze (zapisane kodem 0): {0}.',
    unplayableSkipped: 'Pominięte słowa z literą bez kodu w grze: {0}.',
    fileName: 'Nazwa pliku:',
    download: 'Pobierz słownik',
    browseResult: 'Przejrzyj ten słownik',
    log: 'Dziennik etapów',
    readTitle: 'Przeglądanie słownika',
    dropDictionary: 'Upuść tu plik .slo albo',
    pickDictionary: 'wybierz plik…',
    searchLabel: 'Szukaj słów:',
    contains: 'zawierające',
    starts: 'zaczynające się od',
    ends: 'kończące się na',
    equals: 'dokładnie takie',
    found: 'Znaleziono słów: {0}.',
    foundFirst: 'Znaleziono słów: {0}; pokazano pierwsze {1}.',
    notListed: 'Słów tego pliku nie da się wypisać.',
    fileSize: '{0} ({1} bajtów)',
    footer: 'Litery bez kodu w grze (wielkie litery poza X, Y, Z, „v”, cyfry, „-”…) słownik zapisuje kodem 0, a lista słów pokazuje je jako „?”.',
    otherLanguage: 'English',
  },
  en: {
    title: 'Dictionary converter — Ornik\'s Sylabator PL',
    intro: 'Turns a word list (one word a line) into the game\'s .slo dictionary file. It all happens in this browser: the list is sent nowhere.',
    loading: 'Loading the program…',
    loadFailed: 'The program could not be loaded: {0}',
    convertTitle: 'Word list → dictionary',
    dropList: 'Drop a word list here or',
    pickList: 'choose a file…',
    encoding: 'Encoding of the list:',
    detectedAs: 'detected: {0}',
    looksUtf8: 'the list looks like UTF-8',
    maxLength: 'Longest word:',
    letters: 'letters',
    skipUnplayable: 'Leave out the words with a letter the game does not know (they would be stored as code 0)',
    minimal: 'Smallest file layout (instead of stages 2 and 3)',
    convertButton: 'Convert to a dictionary',
    stop: 'Stop',
    stage1: 'Stage 1 of 3: word list → graph',
    stage2: 'Stage 2 of 3: neighbour order',
    stage3: 'Stage 3 of 3: dictionary',
    stageMinimal: 'Stage 2 of 2: smallest layout',
    done: 'Done',
    seconds: '{0} s',
    badLength: 'Longest word: give a number from 1 to 15.',
    refused: 'No dictionary written.',
    crashed: 'The program stopped: {0}',
    stopped: 'Stopped; no dictionary written.',
    summary: 'Dictionary ready: {0} bytes ({1}), {2} words (time: {3} s).',
    tooLong: 'Words longer than {1} letters, left out: {0}.',
    unplayableKept: 'Words with a letter the game has no code for (stored as code 0): {0}.',
    unplayableSkipped: 'Words with a letter the game has no code for, left out: {0}.',
    fileName: 'File name:',
    download: 'Download the dictionary',
    browseResult: 'Browse this dictionary',
    log: 'Log of the stages',
    readTitle: 'Browsing a dictionary',
    dropDictionary: 'Drop a .slo file here or',
    pickDictionary: 'choose a file…',
    searchLabel: 'Search words:',
    contains: 'containing',
    starts: 'starting with',
    ends: 'ending with',
    equals: 'exactly',
    found: 'Words found: {0}.',
    foundFirst: 'Words found: {0}; the first {1} shown.',
    notListed: 'The words of this file cannot be listed.',
    fileSize: '{0} ({1} bytes)',
    footer: 'Letters the game has no code for (capitals other than X, Y, Z, “v”, digits, “-”…) are stored as code 0, and the word list shows them as “?”.',
    otherLanguage: 'Polski',
  },
};

const shownWords = 200;
let language = 'pl';
const $ = (id) => document.getElementById(id);

function t(key, ...values) {
  return texts[language][key].replace(/\{(\d)\}/g, (_, index) => values[index]);
}

function formatNumber(value) {
  return Number(value).toLocaleString(language === 'pl' ? 'pl-PL' : 'en-GB');
}

function formatSize(bytes) {
  const [value, unit] = bytes < 1024 * 1024 ? [bytes / 1024, 'KB'] : [bytes / 1024 / 1024, 'MB'];
  return value.toLocaleString(language === 'pl' ? 'pl-PL' : 'en-GB', { maximumFractionDigits: 1 }) + ' ' + unit;
}

function formatSeconds(value) {
  return t('seconds', value.toLocaleString(language === 'pl' ? 'pl-PL' : 'en-GB', { maximumFractionDigits: 1, minimumFractionDigits: 1 }));
}

// Texts that depend on the state are made by functions, redrawn on a change of language.
const redraws = new Map();
const languageRedraws = new Map();  // for content beyond one text
function show(element, draw) {
  redraws.set(element, draw);
  element.textContent = draw();
}

function showPlain(element, text) {
  redraws.delete(element);
  element.textContent = text;
}

function applyLanguage() {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = t(element.dataset.text);
  document.title = t('title');
  $('language').textContent = t('otherLanguage');
  $('language').lang = language === 'pl' ? 'en' : 'pl';
  for (const [element, draw] of redraws) element.textContent = draw();
  for (const draw of languageRedraws.values()) draw();
}

// The core module and the worker's code, fetched once.
let compiledModule = null;
let workerUrl = null;

async function loadProgram() {
  const fetchText = async (name) => {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status);
    return response.text();
  };
  const [moduleCode, workerCode, wasm] = await Promise.all([
    fetchText('slo.js'), fetchText('worker.js'),
    fetch('slo.wasm').then((response) => {
      if (!response.ok) throw new Error('slo.wasm: ' + response.status);
      return response.arrayBuffer();
    }),
  ]);
  compiledModule = await WebAssembly.compile(wasm);
  workerUrl = URL.createObjectURL(new Blob([moduleCode, '\n', workerCode], { type: 'text/javascript' }));
}

// A worker for one job; its messages go to onMessage until it is ended.
function startWorker(onMessage) {
  const worker = new Worker(workerUrl);
  worker.onmessage = (event) => onMessage(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    onMessage({ type: 'failed', text: event.message || 'worker error' });
  };
  worker.run = (job) => worker.postMessage({ module: compiledModule, ...job });
  return worker;
}

function fileSize(file) {
  return t('fileSize', file.name, formatNumber(file.size));
}

// Drop zones take a file as if it had been picked.
function acceptDrops(zone, take) {
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    if (event.dataTransfer.files.length > 0) take(event.dataTransfer.files[0]);
  });
}

// --- Converting a list ---

let listFile = null;
let detectedUtf8 = false;
let conversion = null;  // the worker while a conversion runs
let dictionaryUrl = null;
let dictionaryBlob = null;

function chosenEncodingIsUtf8() {
  return document.querySelector('input[name=encoding]:checked').value === 'utf-8';
}

function showEncodingNote() {
  show($('detected'), () => {
    if (!listFile) return '';
    const detected = t('detectedAs', detectedUtf8 ? 'UTF-8' : 'Windows-1250');
    return detectedUtf8 && !chosenEncodingIsUtf8() ? detected + ' — ' + t('looksUtf8') : detected;
  });
}

function resetResult() {
  $('result').hidden = true;
  $('refused').hidden = true;
  if (dictionaryUrl) URL.revokeObjectURL(dictionaryUrl);
  dictionaryUrl = null;
  dictionaryBlob = null;
  $('download').removeAttribute('href');
}

function takeList(file) {
  if (conversion) return;
  listFile = file;
  resetResult();
  $('log-box').hidden = true;
  $('progress').hidden = true;
  show($('list-name'), () => fileSize(file));
  $('options').disabled = true;
  const worker = startWorker((message) => {
    worker.terminate();
    if (file !== listFile) return;
    detectedUtf8 = message.type === 'detected' && message.utf8;
    document.querySelector(`input[name=encoding][value="${detectedUtf8 ? 'utf-8' : 'windows-1250'}"]`).checked = true;
    showEncodingNote();
    $('options').disabled = false;
  });
  worker.run({ type: 'detect', file });
}

function appendLog(text, isError) {
  const line = document.createElement('span');
  if (isError) line.className = 'error';
  line.textContent = text + '\n';
  const log = $('log');
  const following = log.scrollTop + log.clientHeight >= log.scrollHeight - 4;
  log.append(line);
  if (following) log.scrollTop = log.scrollHeight;
}

// The stage a line of the log starts, as the stages announce themselves.
function stageOf(text, minimal) {
  if (text.startsWith('*** Rozpoczynam wyliczanie')) return 2;
  if (text.startsWith('*** Rozpoczynam kompaktowanie')) return 3;
  if (minimal && text.startsWith('Zapisalem DAWGA')) return 2;
  return 0;
}

function showStage(stage, minimal) {
  $('progress-bar').max = minimal ? 2 : 3;
  $('progress-bar').value = stage - 1;
  show($('stage'), () => t(minimal && stage === 2 ? 'stageMinimal' : 'stage' + stage));
}

function convertList() {
  const maxLength = Number($('max-length').value);
  if (!Number.isInteger(maxLength) || maxLength < 1 || maxLength > 15) {
    resetResult();
    show($('refused'), () => t('badLength'));
    $('refused').hidden = false;
    return;
  }
  const options = {
    utf8: chosenEncodingIsUtf8(),
    // 15 is the game's own limit: the list is then read as slo convert reads it without --max-length.
    maxLength: maxLength < 15 ? maxLength : 0,
    skipUnplayable: $('skip-unplayable').checked,
    minimal: $('minimal').checked,
  };
  resetResult();
  $('log').textContent = '';
  $('log-box').hidden = false;
  $('progress').hidden = false;
  $('progress').dataset.state = 'running';
  showStage(1, options.minimal);
  showPlain($('elapsed'), '');
  const started = performance.now();
  const clock = setInterval(() => show($('elapsed'), () => formatSeconds((performance.now() - started) / 1000)), 200);
  $('convert-button').textContent = t('stop');
  $('convert-button').dataset.text = 'stop';
  $('list-file').disabled = true;

  const finish = () => {
    clearInterval(clock);
    conversion.terminate();
    conversion = null;
    $('convert-button').dataset.text = 'convertButton';
    $('convert-button').textContent = t('convertButton');
    $('list-file').disabled = false;
  };
  const refuse = (lines) => {
    $('progress').dataset.state = 'refused';
    $('progress').hidden = true;
    show($('refused'), () => lines());
    $('refused').hidden = false;
  };
  conversion = startWorker((message) => {
    if (message.type === 'line') {
      appendLog(message.text, message.error);
      const stage = stageOf(message.text, options.minimal);
      if (stage) showStage(stage, options.minimal);
    } else if (message.type === 'converted') {
      finish();
      if (message.status === 0) {
        showDictionary(message, options);
      } else {
        // slo's own reports when it made any, otherwise the stage's last word ("BRAK SLOW").
        const lines = [...$('log').children];
        const errors = lines.filter((line) => line.className === 'error');
        const reasons = (errors.length > 0 ? errors : lines.slice(-1)).map((line) => line.textContent.trim());
        refuse(() => [t('refused'), ...reasons].join('\n'));
      }
    } else if (message.type === 'failed') {
      finish();
      refuse(() => t('crashed', message.text));
    }
  });
  conversion.stop = () => {
    finish();
    refuse(() => t('stopped'));
  };
  conversion.run({ type: 'convert', file: listFile, options });
}

function showDictionary(message, options) {
  const report = message.report;
  const bytes = message.dictionary.byteLength;
  $('progress-bar').value = $('progress-bar').max;
  $('progress').dataset.state = 'done';
  show($('stage'), () => t('done'));
  show($('elapsed'), () => formatSeconds(message.seconds));
  dictionaryBlob = new Blob([message.dictionary], { type: 'application/octet-stream' });
  dictionaryUrl = URL.createObjectURL(dictionaryBlob);
  $('download').href = dictionaryUrl;
  nameDownload();
  const summary = $('summary');
  Object.assign(summary.dataset, { bytes, words: report.words, tooLong: report.tooLong, unplayable: report.unplayable,
    seconds: message.seconds.toFixed(3) });
  const lines = () => {
    const shown = [t('summary', formatNumber(bytes), formatSize(bytes), formatNumber(report.words),
      formatSeconds(message.seconds).replace(/ s$/, ''))];
    if (report.tooLong) shown.push(t('tooLong', formatNumber(report.tooLong), options.maxLength || 15));
    if (report.unplayable) shown.push(t(options.skipUnplayable ? 'unplayableSkipped' : 'unplayableKept', formatNumber(report.unplayable)));
    return shown;
  };
  const drawSummary = () => summary.replaceChildren(...lines().map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
  drawSummary();
  languageRedraws.set(summary, drawSummary);
  $('result').hidden = false;
}

// The name the download gets: what the user typed, without folders.
function nameDownload() {
  const typed = $('dictionary-name').value.trim().replace(/[\\/]/g, '_');
  $('download').download = typed === '' ? 'slownik.slo' : typed;
}

// --- Reading a dictionary ---

let reader = null;
let searchTimer = null;

function readDictionary(file, name) {
  if (reader) reader.terminate();
  clearTimeout(searchTimer);  // a search asked of the last dictionary would go to this one
  show($('dictionary-file-name'), () => fileSize({ name, size: file.size }));
  $('info').hidden = true;
  $('search').hidden = true;
  $('words').textContent = '';
  showPlain($('found'), '');
  delete $('found').dataset.query;
  delete $('found').dataset.total;
  reader = startWorker((message) => {
    if (message.type === 'read') {
      showPlain($('info'), message.info.map((line) => line.text).join('\n'));
      $('info').hidden = false;
      $('info').dataset.status = message.infoStatus;
      if (message.listed) {
        $('search').hidden = false;
        $('search').dataset.count = message.count;
        search();
      } else {
        show($('found'), () => [t('notListed'), ...message.wordsLog.map((line) => line.text)].join(' '));
        $('search').hidden = false;
      }
    } else if (message.type === 'found') {
      if (message.query !== $('query').value || message.mode !== $('mode').value) return;
      $('words').replaceChildren(...message.words.map((word) => {
        const item = document.createElement('li');
        item.textContent = word;
        return item;
      }));
      $('found').dataset.total = message.total;
      $('found').dataset.query = message.mode + ':' + message.query;
      show($('found'), () => message.total > message.words.length
        ? t('foundFirst', formatNumber(message.total), formatNumber(message.words.length))
        : t('found', formatNumber(message.total)));
    } else if (message.type === 'failed') {
      show($('info'), () => t('crashed', message.text));
      $('info').hidden = false;
    }
  });
  reader.run({ type: 'read', file, name });
}

function search() {
  clearTimeout(searchTimer);
  searchTimer = setTimeout(() => {
    if (reader) reader.run({ type: 'search', query: $('query').value, mode: $('mode').value, limit: shownWords });
  }, 120);
}

// --- Wiring ---

function start() {
  // A file dropped beside a drop zone is not opened by the browser in place of the page.
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => event.preventDefault());
  $('language').addEventListener('click', () => {
    language = language === 'pl' ? 'en' : 'pl';
    applyLanguage();
  });
  $('list-file').addEventListener('change', () => {
    if ($('list-file').files.length > 0) takeList($('list-file').files[0]);
  });
  acceptDrops($('list-drop'), takeList);
  for (const radio of document.querySelectorAll('input[name=encoding]')) radio.addEventListener('change', showEncodingNote);
  $('convert-button').addEventListener('click', () => (conversion ? conversion.stop() : convertList()));
  $('dictionary-name').addEventListener('input', nameDownload);
  $('browse-result').addEventListener('click', () => {
    if (dictionaryBlob) readDictionary(dictionaryBlob, $('download').download);
  });
  $('dictionary-file').addEventListener('change', () => {
    const file = $('dictionary-file').files[0];
    if (file) readDictionary(file, file.name);
  });
  acceptDrops($('dictionary-drop'), (file) => readDictionary(file, file.name));
  $('query').addEventListener('input', search);
  $('mode').addEventListener('change', search);

  loadProgram().then(() => {
    $('loading').hidden = true;
    $('list-file').disabled = false;
    $('dictionary-file').disabled = false;
    document.body.dataset.ready = 'true';
  }, (error) => {
    show($('loading'), () => t('loadFailed', error.message));
    $('loading').className = 'problem';
  });
}

start();
