#pragma once
// File helpers of the suites: writing fixture files and copying the bundled sample data.
#include <QByteArray>
#include <QString>

namespace TestSupport {

// Writes `data` to `path`, making its folder; false when the file could not be written whole.
bool writeFile(const QString& path, const QByteArray& data);
// The content of `path`; "<unreadable>" when it cannot be read.
QByteArray readFile(const QString& path);

// The bundled sample data root of the source tree.
QString bundledDataDir();

// Copies every file of the data root `from` (without the generator's sources) below `to`; false when
// `from` is missing or a file could not be copied.
bool copyDataRoot(const QString& from, const QString& to);

// Writes the supplier `to` of the data root `root` with the rule files of its supplier `from` without
// their rows: the same terms, no conditions, tables without rules. False when `from` has no rule file
// or a file could not be read or written.
bool copySupplierWithoutRows(const QString& root, const QString& from, const QString& to);

} // namespace TestSupport
