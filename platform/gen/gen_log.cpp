/*
 * Writes each message to stderr, to an optional log file and to an optional sink, in that order.
 * One static state, built on first use, holds the file, the sink and the counters.
 */
#include "gen_log.h"

#include <QApplication>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct LogState
{
    GenLogSink sink;
    FILE* file = nullptr;
    bool fileTried = false;
    int soundCount = 0;
    int statusChecks = 0;

    ~LogState()
    {
        if (file)
            std::fclose(file);
    }

    FILE* logFile()
    {
        // The variable is read once, at the first write, and a failed open is neither retried nor
        // reported again.
        if (!fileTried) {
            fileTried = true;
            const char* path = std::getenv("KVX4_LOG");
            if (path && *path) {
                file = std::fopen(path, "a");
                if (!file)
                    std::fprintf(stderr, "kvx4: cannot open log file %s; logging to stderr only\n", path);
            }
        }
        return file;
    }
};

LogState& state()
{
    static LogState s;
    return s;
}

} // namespace

void gen__log_write(const char* level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring the length uses up an argument list, so that pass gets a copy and the real
    // formatting keeps the original.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(size > 0 ? size + 1 : 1, '\0');
    if (size > 0)
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);

    const std::string text(buffer.data());
    const char* lvl = level ? level : "";
    std::fprintf(stderr, "%s: %s", lvl, text.c_str());
    LogState& s = state();
    if (FILE* f = s.logFile()) {
        std::fprintf(f, "%s: %s", lvl, text.c_str());
        // Flushed at once, so the line is in the file even if the program crashes next.
        std::fflush(f);
    }
    if (s.sink)
        s.sink(lvl, text);
}

int gen__log_status_check(int status, const char* file, int line)
{
    LogState& s = state();
    ++s.statusChecks;
    if (status != 0)
        gen__log_write("INTERNAL", "status %d at %s %d\n", status, file ? file : "?", line);
    else if (s.file)
        std::fflush(s.file);
    return status;
}

void gen__err_sound()
{
    // Counted even when no QApplication exists to beep.
    ++state().soundCount;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void gen__log_set_sink(GenLogSink sink)
{
    state().sink = std::move(sink);
}

int gen__err_sound_count()
{
    return state().soundCount;
}

int gen__log_status_check_count()
{
    return state().statusChecks;
}
