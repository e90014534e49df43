#pragma once
// The floor for a save: the same rule-set file written by a streaming JSON writer and synced to disk, with
// nothing else done. The file is parsed once beforehand, so that only the writing is timed.
#include <QString>

#include <memory>

namespace KVX4Bench {

class SaveFloor
{
public:
    SaveFloor();
    ~SaveFloor();
    // Parses the file; false with a message on stderr when it cannot be read.
    bool load(const QString& path);
    // Writes what was loaded to `target` (indented, four spaces) and syncs it; false with a message on stderr.
    bool write(const QString& target) const;

private:
    struct Document;
    std::unique_ptr<Document> mDocument;
};

} // namespace KVX4Bench
