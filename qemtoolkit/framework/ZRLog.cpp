// Log and trace functions of the toolkit (exported in the ZR namespace).
#include "../qemtoolkit.h"
#include "ZRDebugOutput.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

ZRDebugSink g_sink = nullptr;

void stripOneNewline(char* text)
{
    std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == '\n')
        text[n - 1] = '\0';
}

// Formats into buf (size bytes, always terminated), cutting what does not fit.
void formatInto(char* buf, std::size_t size, const char* format, std::va_list args)
{
    if (!format) {
        buf[0] = '\0';
        return;
    }
    int n = std::vsnprintf(buf, size, format, args);
    if (n < 0)
        buf[0] = '\0';
}

void traceText(const char* format, std::va_list args, bool prefix)
{
    // Room for the text, one added newline and the terminating zero.
    char buf[512];
    // One byte is held back: at most 510 characters are stored, so the added newline lands at
    // index 510 at the latest and the zero at 511.
    formatInto(buf, sizeof buf - 1, format, args);
    std::size_t n = std::strlen(buf);
    if (n == 0 || buf[n - 1] != '\n') {
        buf[n] = '\n';
        buf[n + 1] = '\0';
    }
    // The prefix goes out in a call of its own, so a sink gets two calls for one Trace2 message.
    if (prefix)
        ZROutputDebugString("ZR: ");
    ZROutputDebugString(buf);
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

void ZROutputDebugString(const char* text)
{
    if (!text)
        return;
    if (g_sink) {
        g_sink(text);
    } else {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

ZRDebugSink ZRSetDebugSink(ZRDebugSink sink)
{
    ZRDebugSink old = g_sink;
    g_sink = sink;
    return old;
}

int ZRFormatLogLine(char* out, int size, const std::tm& t, unsigned milliseconds, const char* message)
{
    // The fixed 24-character time text: "Thu Jun 15 11:50:31 2006".
    char timeText[64];
    // A weekday or month out of range falls back to "Sun" or "Jan", which keeps the index inside
    // the name tables.
    int wday = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    int mon = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    std::snprintf(timeText, sizeof timeText, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[wday],
                  kMonths[mon], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
    // Index 19 is the space before the year and index 20 its first digit, so the sample time with
    // 7 ms gives "Thu Jun 15 11:50:31.7 2006 : text"; the milliseconds are not padded.
    const char* year = std::strlen(timeText) > 20 ? timeText + 20 : "";
    int n = std::snprintf(out, static_cast<std::size_t>(size), "%.19s.%hu %s : %s\n", timeText,
                          static_cast<unsigned short>(milliseconds), year, message ? message : "");
    // snprintf reports the length it wanted, so a cut line counts as size - 1: with size 10 and 40
    // wanted, 9. This needs a size of at least 1.
    return n < 0 ? 0 : (n >= size ? size - 1 : n);
}

namespace ZR {

void Log(const char* format, ...)
{
    char message[512];
    std::va_list args;
    va_start(args, format);
    formatInto(message, sizeof message, format, args);
    va_end(args);
    // ZRFormatLogLine ends the line itself, so a newline kept from the caller would leave a blank
    // line.
    stripOneNewline(message);

    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char line[640];
    ZRFormatLogLine(line, sizeof line, local, static_cast<unsigned>(ms % 1000), message);

    // Appends in the current directory; when the file cannot be opened, the message is dropped
    // silently.
    std::FILE* file = std::fopen("log.txt", "a");
    if (!file)
        return;
    std::fputs(line, file);
    std::fclose(file);
}

const char* Format(const char* format, ...)
{
    // Calls share this buffer, so a returned text holds only until the next call and must be
    // copied to be kept.
    static char buffer[2048];
    std::va_list args;
    va_start(args, format);
    formatInto(buffer, sizeof buffer, format, args);
    va_end(args);
    stripOneNewline(buffer);
    return buffer;
}

void Trace(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    traceText(format, args, false);
    va_end(args);
}

void Trace2(int enabled, int level, const char* format, ...)
{
    // Level 0 and negative levels pass; a positive level is dropped even when enabled is set.
    if (enabled == 0 || level > 0)
        return;
    std::va_list args;
    va_start(args, format);
    traceText(format, args, true);
    va_end(args);
}

} // namespace ZR
