/*
 * Parses a JSON file into memory, then serialises it and writes the bytes with plain POSIX calls.
 * write() returns false until a load() has succeeded, and can be repeated since it leaves the
 * parsed document unchanged. The whole text is built in a buffer before the target is opened and
 * truncated.
 */
#include "save_floor.h"

#include <QFile>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace KVX4Bench {

struct SaveFloor::Document
{
    QByteArray text;
    rapidjson::Document json;
};

// Defined here because unique_ptr needs the complete Document to delete it.
SaveFloor::SaveFloor() = default;
SaveFloor::~SaveFloor() = default;

bool SaveFloor::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kvx4-bench: cannot read %s\n", qPrintable(path));
        return false;
    }
    // Parsed into a local first, so a failed load keeps the document loaded before.
    auto document = std::make_unique<Document>();
    document->text = file.readAll();
    document->json.Parse(document->text.constData(), document->text.size());
    if (document->json.HasParseError()) {
        std::fprintf(stderr, "kvx4-bench: %s does not parse at offset %zu\n", qPrintable(path),
                     document->json.GetErrorOffset());
        return false;
    }
    mDocument = std::move(document);
    return true;
}

bool SaveFloor::write(const QString& target) const
{
    if (!mDocument)
        return false;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    mDocument->json.Accept(writer);
    const QByteArray name = QFile::encodeName(target);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "kvx4-bench: cannot write %s: %s\n", name.constData(), std::strerror(errno));
        return false;
    }
    const char* data = buffer.GetString();
    size_t left = buffer.GetSize();
    bool ok = true;
    // One call may take only part: of 10000 bytes, 4096 written leaves 5904 for the next pass. An
    // interrupted call is retried from the same position.
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok) {
            data += written;
            left -= size_t(written);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    // close() stands first in the condition so that the descriptor is released even after a failed
    // write or sync.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "kvx4-bench: cannot write %s: %s\n", name.constData(), std::strerror(errno));
    return ok;
}

} // namespace KVX4Bench
