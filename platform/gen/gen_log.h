#pragma once
// Logging, the error sound and the status check.
#include <functional>
#include <string>

#include "kvx4gen_export.h"

// Writes one formatted line at a level ("INTERNAL") to stderr, to the file named by KVX4_LOG when set,
// and to the installed sink.
KVX4GEN_EXPORT void gen__log_write(const char* level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Logs a non-zero status with the file (module) and line that met it; returns the status.
// Called with (0, 0) after an internal check, where it only flushes the log.
KVX4GEN_EXPORT int gen__log_status_check(int status, const char* file, int line);

// Sounds the error signal.
KVX4GEN_EXPORT void gen__err_sound();

// Test hooks: a sink receiving every log line (level, text), the error-sound count, status-check calls.
using GenLogSink = std::function<void(const std::string& level, const std::string& text)>;
KVX4GEN_EXPORT void gen__log_set_sink(GenLogSink sink);
KVX4GEN_EXPORT int gen__err_sound_count();
KVX4GEN_EXPORT int gen__log_status_check_count();
