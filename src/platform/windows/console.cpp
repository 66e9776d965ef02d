#include "platform/console.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/internal/system_path.h"

namespace {

UINT consoleCodePage = 0;

void restoreCodePage() { SetConsoleOutputCP(consoleCodePage); }

HANDLE consoleOf(std::FILE* stream) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The length of text without a last letter whose bytes are not all there.
std::size_t wholeLettersLength(std::string_view text) {
    std::size_t start = text.size();
    for (std::size_t back = 0; back < 4 && start > 0; ++back) {
        const auto byte = static_cast<unsigned char>(text[start - 1]);
        --start;
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return text.size() - start >= length ? text.size() : start;
    }
    return text.size();
}

// The bytes of a letter cut at the end of the last console write, by stream.
std::string cutLetter[2];

}  // namespace

void prepareConsole() {
    // "\n" stays one byte, as the words of `slo words` and the log are.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // For texts that still reach a console as bytes.
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(restoreCodePage);
}

bool writeStandardStream(std::FILE* stream, std::string_view bytes) {
    HANDLE console = consoleOf(stream);
    if (!console) return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    std::fflush(stream);
    std::string& cut = cutLetter[stream == stderr ? 1 : 0];
    std::string text = cut + std::string(bytes);
    const std::size_t whole = wholeLettersLength(text);
    cut = text.substr(whole);
    const std::wstring wide = wideText(std::string_view(text).substr(0, whole));
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 1 << 14));
        if (!WriteConsoleW(console, wide.data() + done, piece, &written, nullptr) || written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

bool aloneInConsole() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1 && consoleOf(stdin) && consoleOf(stdout);
}
