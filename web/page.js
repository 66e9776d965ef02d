// The page: picks the files, shows what the core reports, hands out the
// dictionary. The work itself runs in workers over the core module; the
// module and the worker's code are fetched once when the page loads, so
// that nothing more is fetched afterwards (the page works offline then).
'use strict';

const gameLetters = 'a ą b c ć d e ę f g h i j k l ł m n ń o ó p q r s ś t u w x y z ż ź X Y Z';

const texts = {
  pl: {
    title: 'Konwerter słownika — Ornik\'s Sylabator PL',
    intro: 'Zamienia listę słów (jedno słowo w wierszu) w plik słownika .slo dla gry. Wszystko dzieje się w tej przeglądarce: lista nie jest nigdzie wysyłana.',
    fileWarning: 'Strona otwarta jako plik (file://) nie może uruchomić programu. Otwórz ją przez serwer WWW, na przykład poleceniem „python3 -m http.server -d out/web 8080” i adresem http://127.0.0.1:8080/.',
    loading: 'Wczytuję program…',
    loadFailed: 'Nie udało się wczytać programu: {0}',
    convertTitle: 'Lista słów → słownik',
    dropList: 'Upuść tu listę słów albo',
    pickList: 'wybierz plik…',
    busy: 'Trwa zamiana: inną listę wybierzesz po jej końcu albo po przerwaniu.',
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
    noWords: 'Nie zapisano słownika: na liście nie zostało żadne słowo. Wybierz inną listę albo zmień opcje (najdłuższe słowo, pomijanie słów).',
    tooManyRecords: 'Nie zapisano słownika: potrzebowałby {0} rekordów, a gra mieści najwyżej {1}.',
    overRecords: 'Nie zapisano słownika: potrzebowałby ponad {0} rekordów, a więcej gra nie mieści.',
    minimalFits: 'Najmniejszy układ pliku się zmieści ({0} rekordów): zaznacz go i zamień jeszcze raz.',
    minimalTooLarge: 'Nie zmieści się też najmniejszy układ pliku: skróć listę albo ustaw krótsze najdłuższe słowo.',
    shorten: 'Skróć listę albo ustaw krótsze najdłuższe słowo.',
    useMinimal: 'Zamień w najmniejszym układzie',
    outOfMemory: 'Nie zapisano słownika: przeglądarce zabrakło pamięci. Zamknij inne karty i spróbuj jeszcze raz, podziel listę albo zamień ją programem slo na komputerze.',
    unencodable: 'Nie zapisano słownika: litery „{0}” ({1}) z wiersza {2} gra nie zna, bo nie ma jej w kodowaniu Windows-1250. Wierszy z takimi literami jest {3}. Możesz zamienić listę bez tych słów.',
    leaveOut: 'Pomiń te słowa i zamień',
    notUtf8: 'Nie zapisano słownika: wiersz {0}, kolumna {1} nie jest zapisany w UTF-8. Lista jest pewnie w Windows-1250: wybierz to kodowanie i zamień jeszcze raz.',
    useWindows1250: 'Czytaj jako Windows-1250 i zamień',
    logLines: 'Słowa programu (także w dzienniku poniżej):',
    summary: 'Słownik gotowy: {0} bajtów ({1}), {2} słów (czas: {3} s).',
    tooLong: 'Pominięte słowa dłuższe niż {1} liter: {0}.',
    unplayableKept: 'Słowa z literą bez kodu w grze (zapisane kodem 0): {0}.',
    unplayableSkipped: 'Pominięte słowa z literą bez kodu w grze: {0}.',
    unencodableLeftOut: 'Pominięte wiersze z literą spoza Windows-1250: {0}.',
    utf8Hint: 'Lista wygląda na zapisaną w UTF-8: wybierz kodowanie UTF-8 i zamień jeszcze raz, żeby polskie litery nie dostały kodu 0.',
    fileName: 'Nazwa pliku:',
    download: 'Pobierz słownik',
    downloadNote: 'To plik słownika gry Ornik\'s Sylabator PL. Część „Przeglądanie słownika” niżej pokaże, co zawiera, i pozwoli szukać w nim słów.',
    browseResult: 'Przejrzyj ten słownik',
    log: 'Dziennik etapów',
    readTitle: 'Przeglądanie słownika',
    dropDictionary: 'Upuść tu plik .slo albo',
    pickDictionary: 'wybierz plik…',
    infoDetails: 'Co wypisuje slo info',
    factRecords: 'Rekordy: {0}.',
    factTrailing: 'Rekordy: {0} i {1} bajtów niepełnego rekordu.',
    factWords: 'Słowa: {0}.',
    factWordsMore: 'Słowa: ponad {0}.',
    factWordsUnknown: 'Słowa: nie wiadomo, bo gra nie przejdzie po tym pliku.',
    factRoot: 'Pierwsze litery słów: {0}.',
    factLongest: 'Najdłuższe słowo: {0} liter ({1}).',
    factTails: 'Wspólne końcówki: {0} pozycji wskazuje rekord w środku dłuższej listy (tak zapisuje najmniejszy układ).',
    factGood: 'Plik jest poprawnym słownikiem gry.',
    factBad: 'To nie jest poprawny słownik gry:',
    factUnreadable: 'Nie udało się odczytać tego pliku.',
    factMore: '… i więcej',
    problems: [
      [/^record (\d+) has byte 4 above (\d+)$/, 'rekord {0} ma bajt 4 większy niż {1}'],
      [/^the file ends in an incomplete record of (\d+) bytes$/, 'plik kończy się niepełnym rekordem ({0} bajtów)'],
      [/^(\d+) records, more than the (\d+) the dictionary format allows$/, '{0} rekordów, więcej niż {1}, które mieści słownik'],
      [/^fewer than 3 records$/, 'mniej niż 3 rekordy'],
      [/^record 0 is not the sentinel$/, 'rekord 0 nie jest rekordem początkowym'],
      [/^record (\d+) is not a zero record$/, 'rekord {0} nie jest rekordem zerowym'],
      [/^the last run has no last-sibling record$/, 'ostatnia lista nie ma rekordu z oznaczeniem końca'],
      [/^record (\d+) names (\d+), outside the records$/, 'rekord {0} wskazuje {1}, poza rekordami'],
      [/^record (\d+) names (\d+), not the start of a run$/, 'rekord {0} wskazuje {1}, które nie zaczyna listy'],
      [/^record (\d+) leads to (\d+), outside the records$/, 'rekord {0} prowadzi do {1}, poza rekordami'],
      [/^a cycle through record (\d+)$/, 'pętla przez rekord {0}'],
      [/^the run through record (\d+) has no last-sibling record$/, 'lista przez rekord {0} nie ma rekordu z oznaczeniem końca'],
      [/^no root list$/, 'brak listy pierwszych liter'],
      [/^a path of (\d+) letters, more than the game's 15$/, 'ścieżka {0} liter, dłuższa niż 15, na które pozwala gra'],
    ],
    notSearchable: 'W tym pliku nie da się szukać słów.',
    searchLabel: 'Szukaj słów:',
    searchMode: 'Jak szukać',
    searchHelp: '„?” to jedna dowolna litera, „*” dowolny ciąg liter; „ułożone z liter”: każdej litery najwyżej tyle razy, ile ją podano, a „?” zastępuje dowolną literę.',
    contains: 'zawierające',
    starts: 'zaczynające się od',
    ends: 'kończące się na',
    equals: 'dokładnie takie',
    rack: 'ułożone z liter',
    found: 'Znaleziono słów: {0}.',
    foundFirst: 'Znaleziono słów: {0}; pokazano pierwsze {1}.',
    notLetter: '„{0}” nie jest literą gry (gra zna: {1}).',
    fileSize: '{0} ({1} bajtów)',
    footer: 'Litery bez kodu w grze (wielkie litery poza X, Y, Z, „v”, cyfry, „-”…) słownik zapisuje kodem 0, a lista słów pokazuje je jako „?”.',
    footerOther: 'Ta strona służy temu, kto nie ma Windows ani Linuksa. Ten sam konwerter jest też programem do zainstalowania: okno „konwerter” i polecenie slo dla Windows i Linuksa (opis w CZYTAJ.txt, w man slo i w pomocy okna).',
    otherLanguage: 'English',
  },
  en: {
    title: 'Dictionary converter — Ornik\'s Sylabator PL',
    intro: 'Turns a word list (one word a line) into the game\'s .slo dictionary file. It all happens in this browser: the list is sent nowhere.',
    fileWarning: 'Opened as a file (file://), the page cannot start its program. Open it through a web server, for example with "python3 -m http.server -d out/web 8080" and the address http://127.0.0.1:8080/.',
    loading: 'Loading the program…',
    loadFailed: 'The program could not be loaded: {0}',
    convertTitle: 'Word list → dictionary',
    dropList: 'Drop a word list here or',
    pickList: 'choose a file…',
    busy: 'A conversion is running: choose another list once it ends or is stopped.',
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
    noWords: 'No dictionary written: no word is left in the list. Choose another list or change the options (longest word, words left out).',
    tooManyRecords: 'No dictionary written: it would need {0} records, and the game holds at most {1}.',
    overRecords: 'No dictionary written: it would need more than {0} records, more than the game holds.',
    minimalFits: 'The smallest file layout fits ({0} records): tick it and convert again.',
    minimalTooLarge: 'Not even the smallest file layout fits: shorten the list or set a shorter longest word.',
    shorten: 'Shorten the list or set a shorter longest word.',
    useMinimal: 'Convert in the smallest layout',
    outOfMemory: 'No dictionary written: the browser ran out of memory. Close other tabs and try again, split the list, or convert it with the slo program on a computer.',
    unencodable: 'No dictionary written: the letter “{0}” ({1}) on line {2} is one the game does not know, as Windows-1250 has no form for it. {3} lines hold such letters. You can convert the list without those words.',
    leaveOut: 'Leave those words out and convert',
    notUtf8: 'No dictionary written: line {0}, column {1} is not UTF-8. The list is most likely Windows-1250: choose that encoding and convert again.',
    useWindows1250: 'Read as Windows-1250 and convert',
    logLines: 'The program\'s words (also in the log below):',
    summary: 'Dictionary ready: {0} bytes ({1}), {2} words (time: {3} s).',
    tooLong: 'Words longer than {1} letters, left out: {0}.',
    unplayableKept: 'Words with a letter the game has no code for (stored as code 0): {0}.',
    unplayableSkipped: 'Words with a letter the game has no code for, left out: {0}.',
    unencodableLeftOut: 'Lines with a letter outside Windows-1250, left out: {0}.',
    utf8Hint: 'The list looks like UTF-8: choose the UTF-8 encoding and convert again, so that the Polish letters do not get code 0.',
    fileName: 'File name:',
    download: 'Download the dictionary',
    downloadNote: 'This is a dictionary file of the game Ornik\'s Sylabator PL. "Browsing a dictionary" below shows what it holds and searches its words.',
    browseResult: 'Browse this dictionary',
    log: 'Log of the stages',
    readTitle: 'Browsing a dictionary',
    dropDictionary: 'Drop a .slo file here or',
    pickDictionary: 'choose a file…',
    infoDetails: 'What slo info prints',
    factRecords: 'Records: {0}.',
    factTrailing: 'Records: {0} and {1} bytes of an incomplete record.',
    factWords: 'Words: {0}.',
    factWordsMore: 'Words: more than {0}.',
    factWordsUnknown: 'Words: unknown, as the game cannot walk this file.',
    factRoot: 'First letters of the words: {0}.',
    factLongest: 'Longest word: {0} letters ({1}).',
    factTails: 'Shared tails: {0} positions name a record inside a longer list (as the smallest layout writes them).',
    factGood: 'The file is a well-formed dictionary of the game.',
    factBad: 'This is not a well-formed dictionary of the game:',
    factUnreadable: 'The file could not be read.',
    factMore: '… and more',
    problems: [],
    notSearchable: 'The words of this file cannot be searched.',
    searchLabel: 'Search words:',
    searchMode: 'How to search',
    searchHelp: '"?" is any one letter, "*" any run of letters; "laid from the letters": each letter at most as often as given, and "?" stands for any letter.',
    contains: 'containing',
    starts: 'starting with',
    ends: 'ending with',
    equals: 'exactly',
    rack: 'laid from the letters',
    found: 'Words found: {0}.',
    foundFirst: 'Words found: {0}; the first {1} shown.',
    notLetter: '“{0}” is not a letter of the game (its letters: {1}).',
    fileSize: '{0} ({1} bytes)',
    footer: 'Letters the game has no code for (capitals other than X, Y, Z, “v”, digits, “-”…) are stored as code 0, and the word list shows them as “?”.',
    footerOther: 'This page is for whoever has neither Windows nor Linux. The same converter is also a program to install: the "konwerter" window and the slo command for Windows and Linux (described in CZYTAJ.txt, in man slo and in the window\'s help).',
    otherLanguage: 'Polski',
  },
};

const shownWords = 200;
const $ = (id) => document.getElementById(id);

// The page's language: the one chosen last, else Polish for a browser that
// asks for Polish first, else English.
const languageKey = 'slo-language';
function storedLanguage() {
  try {
    return localStorage.getItem(languageKey);
  } catch {
    return null;  // storage refused (a file:// page, a strict privacy setting)
  }
}
function browserLanguage() {
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  return first.toLowerCase().startsWith('pl') ? 'pl' : 'en';
}
let language = texts[storedLanguage()] ? storedLanguage() : browserLanguage();

function t(key, ...values) {
  return texts[language][key].replace(/\{(\d)\}/g, (_, index) => values[index]);
}

function locale() {
  return language === 'pl' ? 'pl-PL' : 'en-GB';
}

function formatNumber(value) {
  return Number(value).toLocaleString(locale());
}

function formatSize(bytes) {
  const [value, unit] = bytes < 1024 * 1024 ? [bytes / 1024, 'KB'] : [bytes / 1024 / 1024, 'MB'];
  return value.toLocaleString(locale(), { maximumFractionDigits: 1 }) + ' ' + unit;
}

function formatSeconds(value) {
  return t('seconds', value.toLocaleString(locale(), { maximumFractionDigits: 1, minimumFractionDigits: 1 }));
}

// Texts that depend on the state are made by functions, redrawn on a change of language.
const redraws = new Map();
function show(element, draw) {
  redraws.set(element, draw);
  redraw(element, draw);
}

function redraw(element, draw) {
  const drawn = draw();
  if (Array.isArray(drawn)) element.replaceChildren(...drawn);
  else element.textContent = drawn;
}

function showPlain(element, text) {
  redraws.delete(element);
  element.textContent = text;
}

// Items of a list, one text each.
function listItems(lines) {
  return lines.map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  });
}

function applyLanguage() {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = t(element.dataset.text);
  document.title = t('title');
  $('language').textContent = t('otherLanguage');
  $('language').lang = language === 'pl' ? 'en' : 'pl';
  for (const [element, draw] of redraws) redraw(element, draw);
}

function announce(text) {
  $('announce').textContent = text;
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

// A worker for one job, its module started at once; its messages go to
// onMessage until it is ended.
function startWorker(onMessage) {
  const worker = new Worker(workerUrl);
  worker.listen = (listener) => {
    worker.onmessage = (event) => listener(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      listener({ type: 'failed', text: event.message || 'worker error' });
    };
  };
  worker.listen(onMessage || (() => {}));
  worker.run = (job) => worker.postMessage({ module: compiledModule, ...job });
  worker.run({ type: 'start' });
  return worker;
}

// The next conversion's worker, started ahead so that its module is ready
// when the button is pressed.
let spareWorker = null;
function takeSpareWorker(onMessage) {
  const worker = spareWorker || startWorker();
  spareWorker = null;
  worker.listen(onMessage);
  return worker;
}
function prepareSpareWorker() {
  if (!spareWorker) spareWorker = startWorker();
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

function chooseEncoding(utf8) {
  document.querySelector(`input[name=encoding][value="${utf8 ? 'utf-8' : 'windows-1250'}"]`).checked = true;
  showEncodingNote();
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

// While a conversion runs, its list and options stay as they were given:
// the controls are disabled and a new list is turned away, saying why.
function setRunning(running) {
  $('options').disabled = running || !listFile;
  $('convert-button').disabled = running || !listFile;
  $('list-file').disabled = running;
  $('stop-button').hidden = !running;
  $('list-drop').classList.toggle('busy', running);
  if (!running) $('busy-note').hidden = true;
}

function takeList(file) {
  if (conversion) {
    show($('busy-note'), () => t('busy'));
    $('busy-note').hidden = false;
    return;
  }
  listFile = file;
  resetResult();
  $('log-box').hidden = true;
  $('progress').hidden = true;
  show($('list-name'), () => fileSize(file));
  $('options').disabled = true;
  $('convert-button').disabled = true;
  const worker = startWorker((message) => {
    worker.terminate();
    if (file !== listFile) return;
    detectedUtf8 = message.type === 'detected' && message.utf8;
    chooseEncoding(detectedUtf8);
    setRunning(false);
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

function readOptions() {
  const maxLength = Number($('max-length').value);
  if (!Number.isInteger(maxLength) || maxLength < 1 || maxLength > 15) return null;
  return {
    utf8: chosenEncodingIsUtf8(),
    // 15 is the game's own limit: the list is then read as slo convert reads it without --max-length.
    maxLength: maxLength < 15 ? maxLength : 0,
    skipUnplayable: $('skip-unplayable').checked,
    minimal: $('minimal').checked,
    dropUnencodable: false,
  };
}

// A refusal: what happened and what to do in the page's words, a button for
// the way out when there is one, and the core's own lines beneath.
function showRefusal(sentence, coreLines, action) {
  $('progress').dataset.state = 'refused';
  $('progress').hidden = true;
  show($('refusal-text'), sentence);
  $('refusal-lines').textContent = coreLines.join('\n');
  $('refusal-lines').hidden = coreLines.length === 0;
  const actions = $('refusal-actions');
  actions.replaceChildren();
  redraws.delete(actions);
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'primary';
    button.id = 'refusal-action';
    show(button, () => t(action.text));
    button.addEventListener('click', action.run);
    actions.append(button);
  }
  $('refused').hidden = false;
  announce(sentence());
}

function explainRefusal(refusal, coreLines) {
  const number = formatNumber;
  switch (refusal && refusal.code) {
    case 'BRAK SLOW':
      return showRefusal(() => t('noWords'), coreLines);
    case 'ZA DUZO WEZLOW': {
      const advice = refusal.minimalFits === true ? 'minimalFits' : refusal.minimalFits === false ? 'minimalTooLarge' : 'shorten';
      const count = () => (refusal.records ? t('tooManyRecords', number(refusal.records), number(refusal.capacity))
        : t('overRecords', number(refusal.capacity)));
      return showRefusal(() => count() + ' ' + t(advice, number(refusal.minimalRecords)), coreLines,
        refusal.minimalFits ? { text: 'useMinimal', run: () => { $('minimal').checked = true; convertList(); } } : null);
    }
    case 'ZA MALO PAMIECI':
      return showRefusal(() => t('outOfMemory'), coreLines);
    case 'unencodable':
      return showRefusal(() => t('unencodable', refusal.letter, refusal.codePoint, number(refusal.line), number(refusal.lines)), coreLines,
        { text: 'leaveOut', run: () => convertList({ dropUnencodable: true, unencodableLines: refusal.lines }) });
    case 'notUtf8':
      return showRefusal(() => t('notUtf8', number(refusal.line), number(refusal.column)), coreLines,
        { text: 'useWindows1250', run: () => { chooseEncoding(false); convertList(); } });
    default:
      return showRefusal(() => t('refused'), coreLines);
  }
}

function convertList(extra) {
  if (conversion) return;  // one run at a time, whichever button asked
  const options = readOptions();
  if (!options || !listFile) {
    resetResult();
    showRefusal(() => t('badLength'), []);
    return;
  }
  Object.assign(options, extra);
  resetResult();
  $('log').textContent = '';
  $('log-box').hidden = false;
  $('progress').hidden = false;
  $('progress').dataset.state = 'running';
  showStage(1, options.minimal);
  showPlain($('elapsed'), '');
  const started = performance.now();
  const clock = setInterval(() => show($('elapsed'), () => formatSeconds((performance.now() - started) / 1000)), 200);
  setRunning(true);

  const finish = () => {
    clearInterval(clock);
    conversion.terminate();
    conversion = null;
    setRunning(false);
    prepareSpareWorker();
  };
  conversion = takeSpareWorker((message) => {
    if (message.type === 'line') {
      appendLog(message.text, message.error);
      const stage = stageOf(message.text, options.minimal);
      if (stage) showStage(stage, options.minimal);
    } else if (message.type === 'converted') {
      finish();
      if (message.status === 0) {
        showDictionary(message, options);
      } else {
        // The stage's last word when it stopped by itself ("BRAK SLOW"), and slo's own reports.
        const lines = [...$('log').children];
        const said = lines.filter((line) => line.className !== 'error');
        const last = said.length > 0 ? said[said.length - 1].textContent.trim() : '';
        const reasons = [...(/^[A-Z ]+$/.test(last) ? [last] : []),
          ...lines.filter((line) => line.className === 'error').map((line) => line.textContent.trim())];
        explainRefusal(message.report.refusal, reasons);
      }
    } else if (message.type === 'failed') {
      finish();
      showRefusal(() => t('crashed', message.text), []);
    }
  });
  conversion.stop = () => {
    finish();
    showRefusal(() => t('stopped'), []);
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
    unencodableLeftOut: options.dropUnencodable ? options.unencodableLines : 0, seconds: message.seconds.toFixed(3) });
  const lines = () => {
    const shown = [t('summary', formatNumber(bytes), formatSize(bytes), formatNumber(report.words),
      formatSeconds(message.seconds).replace(/ s$/, ''))];
    // As many as the refusal counted in the same list.
    if (options.dropUnencodable) shown.push(t('unencodableLeftOut', formatNumber(options.unencodableLines)));
    if (report.tooLong) shown.push(t('tooLong', formatNumber(report.tooLong), options.maxLength || 15));
    if (report.unplayable) shown.push(t(options.skipUnplayable ? 'unplayableSkipped' : 'unplayableKept', formatNumber(report.unplayable)));
    // As slo convert's hint, for the page's encoding choice.
    if (!options.utf8 && detectedUtf8 && report.unplayable) shown.push(t('utf8Hint'));
    return shown;
  };
  show(summary, () => listItems(lines()));
  $('result').hidden = false;
  announce(lines()[0]);
}

// The name the download gets: what the user typed, without folders, ending
// in .slo as the game's dictionaries do.
function downloadName(typed) {
  const name = typed.trim().replace(/[\\/\x00-\x1f\x7f]/g, '_');
  if (/^[.\s]*$/.test(name)) return 'slownik.slo';
  return /\.slo$/i.test(name) ? name : name + '.slo';
}

function nameDownload() {
  $('download').download = downloadName($('dictionary-name').value);
}

// --- Reading a dictionary ---

let reader = null;
let searchTimer = null;

function describeFacts(facts) {
  if (!facts.readable) return [t('factUnreadable')];
  const number = formatNumber;
  const lines = [facts.trailingBytes ? t('factTrailing', number(facts.records), number(facts.trailingBytes))
    : t('factRecords', number(facts.records))];
  if (facts.walkable) {
    lines.push(facts.wordsSaturated ? t('factWordsMore', number(facts.words)) : t('factWords', number(facts.words)));
    lines.push(t('factRoot', facts.rootLetters.join(' ')));
    lines.push(t('factLongest', facts.longestWord, facts.longestExample));
  } else {
    lines.push(t('factWordsUnknown'));
  }
  if (facts.tailPositions) lines.push(t('factTails', number(facts.tailPositions)));
  if (facts.problems.length === 0) {
    lines.push(t('factGood'));
  } else {
    lines.push(t('factBad'));
    const shown = 10;
    for (const problem of facts.problems.slice(0, shown)) lines.push('• ' + translateProblem(problem));
    if (facts.problems.length > shown) lines.push(t('factMore'));
  }
  return lines;
}

function translateProblem(problem) {
  for (const [pattern, text] of texts[language].problems) {
    const match = pattern.exec(problem);
    if (match) return text.replace(/\{(\d)\}/g, (_, index) => match[Number(index) + 1]);
  }
  return problem;
}

// The reader at the top of the window with the focus in it, as far as the
// page lets it scroll.
function revealReader() {
  $('read').scrollIntoView({ block: 'start' });
  $('read').focus({ preventScroll: true });
}

function readDictionary(file, name, reveal) {
  if (reader) reader.terminate();
  clearTimeout(searchTimer);  // a search asked of the last dictionary would go to this one
  show($('dictionary-file-name'), () => fileSize({ name, size: file.size }));
  $('facts-box').hidden = true;
  $('search').hidden = true;
  $('words').textContent = '';
  showPlain($('found'), '');
  delete $('found').dataset.query;
  delete $('found').dataset.total;
  delete $('facts').dataset.words;
  reader = startWorker((message) => {
    if (message.type === 'read') {
      $('info').textContent = message.info.map((line) => line.text).join('\n');
      $('info').dataset.status = message.infoStatus;
      show($('facts'), () => listItems(describeFacts(message.facts)));
      Object.assign($('facts').dataset, { records: message.facts.records, words: message.facts.words,
        wellFormed: message.facts.readable && message.facts.problems.length === 0, searchable: message.facts.listable });
      $('facts-box').hidden = false;
      if (message.facts.listable) {
        $('search').hidden = false;
        search();
      } else {
        const why = message.openLog.map((line) => line.text);
        show($('facts'), () => listItems([...describeFacts(message.facts), t('notSearchable')]));
        $('facts').dataset.why = why.join('\n');
      }
      announce(describeFacts(message.facts).slice(0, 2).join(' '));
      // Again now that the facts make the page longer, and once more with the words found.
      if (reveal) revealReader();
      if (!message.facts.listable) reveal = false;
    } else if (message.type === 'found') {
      if (message.query !== $('query').value || message.mode !== $('mode').value) return;
      if (reveal) {
        reveal = false;
        setTimeout(revealReader);
      }
      $('words').replaceChildren(...listItems(message.words || []));
      $('found').dataset.total = message.total === undefined ? '' : message.total;
      $('found').dataset.query = message.mode + ':' + message.query;
      if (message.notLetter !== undefined || message.total === undefined) {
        show($('found'), () => message.notLetter ? t('notLetter', message.notLetter, gameLetters) : message.problem);
      } else {
        show($('found'), () => message.total > message.words.length
          ? t('foundFirst', formatNumber(message.total), formatNumber(message.words.length))
          : t('found', formatNumber(message.total)));
      }
    } else if (message.type === 'failed') {
      show($('facts'), () => listItems([t('crashed', message.text)]));
      $('facts-box').hidden = false;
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
  applyLanguage();
  // A file dropped beside a drop zone is not opened by the browser in place of the page.
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => event.preventDefault());
  $('language').addEventListener('click', () => {
    language = language === 'pl' ? 'en' : 'pl';
    try {
      localStorage.setItem(languageKey, language);
    } catch {
      // not remembered, still switched
    }
    applyLanguage();
  });
  if (location.protocol === 'file:') {
    // A worker cannot be started from a file:// page: the buttons stay disabled.
    show($('file-warning'), () => t('fileWarning'));
    $('file-warning').hidden = false;
    $('loading').hidden = true;
    return;
  }
  $('list-file').addEventListener('change', () => {
    if ($('list-file').files.length > 0) takeList($('list-file').files[0]);
  });
  acceptDrops($('list-drop'), takeList);
  for (const radio of document.querySelectorAll('input[name=encoding]')) radio.addEventListener('change', showEncodingNote);
  $('convert-button').addEventListener('click', () => convertList());
  $('stop-button').addEventListener('click', () => {
    if (conversion) conversion.stop();
  });
  $('dictionary-name').addEventListener('input', nameDownload);
  $('browse-result').addEventListener('click', () => {
    if (!dictionaryBlob) return;
    readDictionary(dictionaryBlob, $('download').download, true);
    revealReader();
  });
  $('dictionary-file').addEventListener('change', () => {
    const file = $('dictionary-file').files[0];
    if (file) readDictionary(file, file.name);
  });
  acceptDrops($('dictionary-drop'), (file) => readDictionary(file, file.name));
  $('query').addEventListener('input', search);
  $('mode').addEventListener('change', search);

  if ('serviceWorker' in navigator) {
    // Offline the next time: the service worker keeps this build's files.
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
  loadProgram().then(() => {
    $('loading').hidden = true;
    $('list-file').disabled = false;
    $('dictionary-file').disabled = false;
    prepareSpareWorker();
    // Ended a little after its run, once the faster code it asked for is made.
    const warming = startWorker(() => setTimeout(() => warming.terminate(), 3000));
    warming.run({ type: 'warmUp' });
    document.body.dataset.ready = 'true';
  }, (error) => {
    show($('loading'), () => t('loadFailed', error.message));
    $('loading').className = 'problem';
  });
}

start();
