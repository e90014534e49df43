#pragma once
// SampleData: the per-user working copy of the bundled sample data root the demo opens by default.
#include <QString>

namespace SampleData {

// The folder of the working copy: "sample-data" in the platform's application data folder.
QString workingCopyPath();
// Makes the working copy of `bundled` at `copy` when there is none (or, with `renew`, afresh); the
// bundled tree is only read. A copy is made beside the target and renamed into place, so a failed
// copy leaves no half tree behind. False with `error` set when it cannot be made.
bool ensureWorkingCopy(const QString& bundled, const QString& copy, bool renew, QString* error);

} // namespace SampleData
