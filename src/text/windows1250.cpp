#include "text/windows1250.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns the offset of the first input byte
    // it could not convert, or input.size() when all went through.
    std::size_t convert(std::string_view input, std::string& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG)
                return input.size() - inLeft;
        }
        return input.size();
    }

private:
    iconv_t handle_;
};

Converter& toWindows1250() {
    static Converter converter("WINDOWS-1250", "UTF-8");
    return converter;
}

Converter& toUtf8() {
    static Converter converter("UTF-8", "WINDOWS-1250");
    return converter;
}

std::mutex cacheMutex;
std::mutex converterMutex;  // an iconv handle keeps state between calls

}  // namespace

const char* windows1250(const char* utf8Text) {
    static std::map<std::string, std::unique_ptr<std::string>, std::less<>> cache;
    std::lock_guard lock(cacheMutex);
    auto found = cache.find(std::string_view(utf8Text));
    if (found != cache.end()) return found->second->c_str();
    auto converted = std::make_unique<std::string>();
    std::size_t failedAt = 0;
    if (!utf8ToWindows1250(utf8Text, *converted, failedAt))
        throw std::logic_error(std::string("program text without a Windows-1250 form: ") + utf8Text);
    const char* result = converted->c_str();
    cache.emplace(utf8Text, std::move(converted));
    return result;
}

bool utf8ToWindows1250(std::string_view utf8, std::string& out, std::size_t& failedAt) {
    std::lock_guard lock(converterMutex);
    out.clear();
    out.reserve(utf8.size());
    failedAt = toWindows1250().convert(utf8, out);
    return failedAt == utf8.size();
}

std::string windows1250ToUtf8(std::string_view bytes) {
    std::lock_guard lock(converterMutex);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    while (!bytes.empty()) {
        std::size_t done = toUtf8().convert(bytes, out);
        if (done >= bytes.size()) break;
        out += "\xEF\xBF\xBD";
        bytes.remove_prefix(done + 1);
    }
    return out;
}
