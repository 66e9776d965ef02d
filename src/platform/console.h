// Standard output and error carry the program's bytes as they are, and a
// console shows its UTF-8 texts as UTF-8. Nothing to do on Linux; on Windows
// the streams are put in binary mode and the console's output code page is
// UTF-8 until the program ends.
#pragma once

void prepareConsole();
